#include "platform/input/InputState.h"

#include "platform/input/detail/InputData.h"
#include "platform/ui/EventSystem.h"

namespace rs {

detail::InputData& detail::Input() {
  static InputData data;
  return data;
}

namespace {

bool IsKey(KeyCode key) {
  const int value = static_cast<int>(key);
  return value > 0 && value < kKeyCodeCount;
}

// Presses and releases reach the user interface as well; the game's own input sees them too.
void TellEventSystem(Vector2 position, PointerPhase phase) {
  if (EventSystem* events = EventSystem::Current()) events->OnPointer(position, phase);
}

}  // namespace

void InputState::BeginFrame() {
  detail::InputData& d = detail::Input();
  d.pointerWentDown = false;
  d.pointerWentUp = false;
  d.pointerAtFrameStart = d.pointer;
  d.keysWentDown.reset();
  d.keysWentUp.reset();
}

void InputState::PointerDown(Vector2 position) {
  detail::InputData& d = detail::Input();
  d.pointer = position;
  if (!d.pointerHeld) {
    d.pointerHeld = true;
    d.pointerWentDown = true;
    TellEventSystem(position, PointerPhase::Down);
  }
}

void InputState::PointerMove(Vector2 position) { detail::Input().pointer = position; }

void InputState::PointerUp(Vector2 position) {
  detail::InputData& d = detail::Input();
  d.pointer = position;
  if (!d.pointerHeld) return;
  d.pointerHeld = false;
  d.pointerWentUp = true;
  TellEventSystem(position, PointerPhase::Up);
}

void InputState::KeyDown(KeyCode key) {
  if (!IsKey(key)) return;
  detail::InputData& d = detail::Input();
  const auto index = static_cast<size_t>(key);
  if (d.keysHeld[index]) return;
  d.keysHeld[index] = true;
  d.keysWentDown[index] = true;
}

void InputState::KeyUp(KeyCode key) {
  if (!IsKey(key)) return;
  detail::InputData& d = detail::Input();
  const auto index = static_cast<size_t>(key);
  if (!d.keysHeld[index]) return;
  d.keysHeld[index] = false;
  d.keysWentUp[index] = true;
}

void InputState::Reset() {
  const Vector2 pointer = detail::Input().pointer;
  detail::Input() = detail::InputData{};
  detail::Input().pointer = pointer;
  detail::Input().pointerAtFrameStart = pointer;
}

}  // namespace rs
