/*
 * Turns backend reports into the input data that the game reads. A frame starts with BeginFrame,
 * which clears the one-frame flags; the reports that follow set held states and raise those flags
 * on real changes. An observer hears each accepted report before it takes effect, while a pointer
 * listener hears only actual presses and releases. Calls for which no input data is found do
 * nothing.
 */
#include "platform/input/InputState.h"

#include "platform/input/detail/InputData.h"

namespace rs {

namespace {

// Code 0 and out-of-range codes are rejected before they can index the key sets or reach the
// observer.
bool IsKey(KeyCode key) {
  const int value = static_cast<int>(key);
  return value > 0 && value < kKeyCodeCount;
}

// The wiring of input to the user interface, the same for every engine; set once at start-up.
InputState::PointerListener defaultPointerListener = nullptr;

// Presses and releases reach the engine's listener as well; the game's own input sees them too.
void TellListener(const detail::InputData& d, Vector2 position, bool down) {
  // An engine's own listener replaces the default rather than adding to it; with neither set,
  // nothing is called.
  if (auto listener = d.pointerListener ? d.pointerListener : defaultPointerListener)
    listener(position, down);
}

void Tell(detail::InputData& d, InputEvent::Kind kind, Vector2 position, KeyCode key) {
  if (d.observer) d.observer->OnInput(InputEvent{kind, position, key});
}

}  // namespace

void InputState::SetObserver(InputObserver* observer) {
  if (detail::InputData* data = detail::InputFor("InputState::SetObserver"))
    data->observer = observer;
}

void InputState::SetDefaultPointerListener(PointerListener listener) {
  defaultPointerListener = listener;
}

void InputState::SetPointerListener(PointerListener listener) {
  if (detail::InputData* data = detail::InputFor("InputState::SetPointerListener"))
    data->pointerListener = listener;
}

void InputState::BeginFrame() {
  detail::InputData* data = detail::InputFor("InputState::BeginFrame");
  if (!data) return;
  detail::InputData& d = *data;
  d.pointerWentDown = false;
  d.pointerWentUp = false;
  // Taken before the frame's moves arrive, this is the base for a touch's deltaPosition. Held
  // states are left alone, so a long press carries over.
  d.pointerAtFrameStart = d.pointer;
  d.keysWentDown.reset();
  d.keysWentUp.reset();
}

void InputState::PointerDown(Vector2 position) {
  detail::InputData* data = detail::InputFor("InputState::PointerDown");
  if (!data) return;
  detail::InputData& d = *data;
  // The observer is told before the held check, so repeated presses are recorded too and a replay
  // sees the same sequence.
  Tell(d, InputEvent::Kind::PointerDown, position, KeyCode::None);
  d.pointer = position;
  // A second press without a release between them moves the pointer but raises no new press.
  if (!d.pointerHeld) {
    d.pointerHeld = true;
    d.pointerWentDown = true;
    // The state is updated first, so a listener that reads the input already sees the press.
    TellListener(d, position, true);
  }
}

void InputState::PointerMove(Vector2 position) {
  if (detail::InputData* data = detail::InputFor("InputState::PointerMove")) {
    Tell(*data, InputEvent::Kind::PointerMove, position, KeyCode::None);
    data->pointer = position;
  }
}

void InputState::PointerUp(Vector2 position) {
  detail::InputData* data = detail::InputFor("InputState::PointerUp");
  if (!data) return;
  detail::InputData& d = *data;
  Tell(d, InputEvent::Kind::PointerUp, position, KeyCode::None);
  d.pointer = position;
  // A release with no press before it still moves the pointer, but sets no flag and tells no
  // listener.
  if (!d.pointerHeld) return;
  d.pointerHeld = false;
  d.pointerWentUp = true;
  TellListener(d, position, false);
}

void InputState::KeyDown(KeyCode key) {
  if (!IsKey(key)) return;
  detail::InputData* data = detail::InputFor("InputState::KeyDown");
  if (!data) return;
  detail::InputData& d = *data;
  Tell(d, InputEvent::Kind::KeyDown, Vector2{0, 0}, key);
  const auto index = static_cast<size_t>(key);
  // Repeated reports for a held key stop here, so the went-down flag marks only the first.
  if (d.keysHeld[index]) return;
  d.keysHeld[index] = true;
  d.keysWentDown[index] = true;
}

void InputState::KeyUp(KeyCode key) {
  if (!IsKey(key)) return;
  detail::InputData* data = detail::InputFor("InputState::KeyUp");
  if (!data) return;
  detail::InputData& d = *data;
  Tell(d, InputEvent::Kind::KeyUp, Vector2{0, 0}, key);
  const auto index = static_cast<size_t>(key);
  // A key not recorded as held cannot be released, for instance one cleared by Reset while
  // physically down.
  if (!d.keysHeld[index]) return;
  d.keysHeld[index] = false;
  d.keysWentUp[index] = true;
}

// Forgets held keys and presses without reporting releases, but keeps the pointer position,
// observer and listener, which are saved before the data is overwritten.
void InputState::Reset() {
  detail::InputData* data = detail::InputFor("InputState::Reset");
  if (!data) return;
  const Vector2 pointer = data->pointer;
  InputObserver* observer = data->observer;
  const PointerListener listener = data->pointerListener;
  *data = detail::InputData{};
  data->pointer = pointer;
  data->observer = observer;
  data->pointerListener = listener;
  // Matching the frame start to the kept pointer makes the next touch delta zero instead of a jump
  // from the default position.
  data->pointerAtFrameStart = pointer;
}

}  // namespace rs
