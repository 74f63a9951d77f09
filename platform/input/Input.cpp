/*
 * Answers questions about the current frame's input by reading the data that InputState fills in.
 * Nothing here changes that data, so repeated queries between two reports agree. The pointer
 * doubles as mouse button 0 and as the single touch, and keys are looked up by their numeric code.
 */
#include "platform/input/Input.h"

#include <stdexcept>
#include <string>

#include "platform/input/detail/InputData.h"

namespace rs {

namespace {

// Gives -1 for code 0 and for codes outside the key range, so callers can answer false without
// indexing the key sets.
int KeyIndex(KeyCode key) {
  const int value = static_cast<int>(key);
  return value > 0 && value < kKeyCodeCount ? value : -1;
}

// A lifted finger still counts in its release frame, which lets GetTouch report the Ended phase.
int CountTouches(const detail::InputData& d) {
  return d.pointerHeld || d.pointerWentDown || d.pointerWentUp ? 1 : 0;
}

}  // namespace

Vector3 Input::MousePosition() {
  return Vector3(detail::InputToRead("Input::MousePosition").pointer, 0);
}

bool Input::GetMouseButtonDown(int button) {
  return button == 0 && detail::InputToRead("Input::GetMouseButtonDown").pointerWentDown;
}

bool Input::GetMouseButton(int button) {
  const detail::InputData& d = detail::InputToRead("Input::GetMouseButton");
  // The went-down flag covers a press released within the same frame, when held is already false
  // again.
  return button == 0 && (d.pointerHeld || d.pointerWentDown);
}

bool Input::GetMouseButtonUp(int button) {
  return button == 0 && detail::InputToRead("Input::GetMouseButtonUp").pointerWentUp;
}

int Input::TouchCount() { return CountTouches(detail::InputToRead("Input::TouchCount")); }

Touch Input::GetTouch(int index) {
  const detail::InputData& d = detail::InputToRead("Input::GetTouch");
  const int count = CountTouches(d);
  if (index < 0 || index >= count)
    throw std::out_of_range("touch index " + std::to_string(index) + " out of range (" +
                            std::to_string(count) + " touches)");
  Touch touch;
  touch.position = d.pointer;
  // Movement is measured from where the pointer stood when the frame began: from (10, 10) to (14,
  // 10) gives (4, 0), however many moves came between.
  touch.deltaPosition = d.pointer - d.pointerAtFrameStart;
  // The order matters: a press outranks a release, and both outrank movement, so a finger that
  // lifts while moving reports Ended.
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
  return i >= 0 && detail::InputToRead("Input::GetKeyDown").keysWentDown[i];
}

bool Input::GetKey(KeyCode key) {
  const int i = KeyIndex(key);
  if (i < 0) return false;
  const detail::InputData& d = detail::InputToRead("Input::GetKey");
  // As with the pointer, a key tapped within one frame still reads as held for that frame.
  return d.keysHeld[i] || d.keysWentDown[i];
}

bool Input::GetKeyUp(KeyCode key) {
  const int i = KeyIndex(key);
  return i >= 0 && detail::InputToRead("Input::GetKeyUp").keysWentUp[i];
}

bool Input::AnyKey() {
  const detail::InputData& d = detail::InputToRead("Input::AnyKey");
  return d.pointerHeld || d.pointerWentDown || d.keysHeld.any() || d.keysWentDown.any();
}

bool Input::AnyKeyDown() {
  const detail::InputData& d = detail::InputToRead("Input::AnyKeyDown");
  return d.pointerWentDown || d.keysWentDown.any();
}

}  // namespace rs
