#include "platform/input/Input.h"

#include <stdexcept>
#include <string>

#include "platform/input/detail/InputData.h"

namespace rs {

namespace {

int KeyIndex(KeyCode key) {
  const int value = static_cast<int>(key);
  return value > 0 && value < kKeyCodeCount ? value : -1;
}

}  // namespace

Vector3 Input::MousePosition() { return Vector3(detail::Input().pointer, 0); }

bool Input::GetMouseButtonDown(int button) {
  return button == 0 && detail::Input().pointerWentDown;
}

bool Input::GetMouseButton(int button) {
  const detail::InputData& d = detail::Input();
  return button == 0 && (d.pointerHeld || d.pointerWentDown);
}

bool Input::GetMouseButtonUp(int button) { return button == 0 && detail::Input().pointerWentUp; }

int Input::TouchCount() {
  const detail::InputData& d = detail::Input();
  return d.pointerHeld || d.pointerWentDown || d.pointerWentUp ? 1 : 0;
}

Touch Input::GetTouch(int index) {
  if (index < 0 || index >= TouchCount())
    throw std::out_of_range("touch index " + std::to_string(index) + " out of range (" +
                            std::to_string(TouchCount()) + " touches)");
  const detail::InputData& d = detail::Input();
  Touch touch;
  touch.position = d.pointer;
  touch.deltaPosition = d.pointer - d.pointerAtFrameStart;
  if (d.pointerWentDown)
    touch.phase = TouchPhase::Began;  // a press and release within one frame still begins
  else if (d.pointerWentUp)
    touch.phase = TouchPhase::Ended;
  else if (touch.deltaPosition != Vector2(0, 0))
    touch.phase = TouchPhase::Moved;
  else
    touch.phase = TouchPhase::Stationary;
  return touch;
}

bool Input::GetKeyDown(KeyCode key) {
  const int i = KeyIndex(key);
  return i >= 0 && detail::Input().keysWentDown[i];
}

bool Input::GetKey(KeyCode key) {
  const int i = KeyIndex(key);
  return i >= 0 && (detail::Input().keysHeld[i] || detail::Input().keysWentDown[i]);
}

bool Input::GetKeyUp(KeyCode key) {
  const int i = KeyIndex(key);
  return i >= 0 && detail::Input().keysWentUp[i];
}

bool Input::AnyKey() {
  const detail::InputData& d = detail::Input();
  return d.pointerHeld || d.pointerWentDown || d.keysHeld.any() || d.keysWentDown.any();
}

bool Input::AnyKeyDown() {
  const detail::InputData& d = detail::Input();
  return d.pointerWentDown || d.keysWentDown.any();
}

}  // namespace rs
