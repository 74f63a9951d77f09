/*
 * Turns a held pointer into a direction and a 0-1 strength, refreshed in Update and read through
 * static getters that give zero when there is no live instance.
 */
#include "framework/ui/JoystickInputManager.h"

#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"

namespace rs {

namespace {

// `radius` is given per this many pixels of screen width.
constexpr float kPerPixelsOfWidth = 0.001f;

}  // namespace

void JoystickInputManager::Reflect(FieldList<JoystickInputManager>& f) {
  f.Field("radius", &JoystickInputManager::radius);
}

Vector3 JoystickInputManager::Direction() {
  const JoystickInputManager* live = Instance();
  return live ? live->direction : Vector3{0, 0, 0};
}

float JoystickInputManager::Force() {
  const JoystickInputManager* live = Instance();
  return live ? live->force : 0.0f;
}

void JoystickInputManager::Awake() {
  if (!EngineSingleton<JoystickInputManager>::Claim(*this)) return;
  // Computed once: radius 200 on a screen 1080 pixels wide gives 216 pixels.
  fixedRadius = radius * static_cast<float>(Screen::Width()) * kPerPixelsOfWidth;
}

void JoystickInputManager::Update() {
  if (!Input::GetMouseButton(0)) {
    direction = Vector3{0, 0, 0};
    force = 0;
    return;
  }
  const Vector3 pointer = Input::MousePosition();
  // The centre is fixed on the press frame, so that frame's drag is zero.
  if (Input::GetMouseButtonDown(0)) touchCenter = pointer;
  toVector = pointer - touchCenter;
  direction = Normalized(toVector);
  // With a 216-pixel radius, a 54-pixel drag gives 0.25, and anything beyond 216 stays at 1.
  force = Mathf::Clamp01(Magnitude(toVector) / fixedRadius);
}

}  // namespace rs
