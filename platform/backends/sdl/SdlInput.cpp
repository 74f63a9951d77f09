/*
 * Sorts SDL events into pointer calls, key calls and a remembered close request. Mouse and finger
 * positions pass through the given ScreenMapping before they reach InputState, so the mapping has
 * to match the window's current size. Finger events go through HandleFinger, which keeps the id of
 * the one finger acting as the pointer between events. The close flag stays set until
 * TakeCloseRequest reads it.
 */
#include "platform/backends/sdl/SdlInput.h"

#include "platform/input/InputState.h"

namespace rs {

namespace {

// SDL can also send mouse events made from touches, marked with this id. Letting them through
// would report one tap twice, as the finger events are handled too.
bool IsRealMouse(Uint32 which) { return which != SDL_TOUCH_MOUSEID; }

}  // namespace

void SdlInput::Handle(const SDL_Event& event, const ScreenMapping& mapping) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      if (b.button != SDL_BUTTON_LEFT || !IsRealMouse(b.which)) return;
      const Vector2 at = mapping.WindowToScreen(static_cast<float>(b.x), static_cast<float>(b.y));
      if (event.type == SDL_MOUSEBUTTONDOWN)
        InputState::PointerDown(at);
      else
        InputState::PointerUp(at);
      return;
    }
    case SDL_MOUSEMOTION:
      if (IsRealMouse(event.motion.which))
        InputState::PointerMove(mapping.WindowToScreen(static_cast<float>(event.motion.x),
                                                       static_cast<float>(event.motion.y)));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleFinger(event.tfinger, event.type, mapping);
      return;
    case SDL_KEYDOWN:
      // A held key makes SDL send repeated key-down events; only the first press is passed on.
      if (!event.key.repeat) InputState::KeyDown(KeyFromSdl(event.key.keysym.sym));
      return;
    case SDL_KEYUP:
      InputState::KeyUp(KeyFromSdl(event.key.keysym.sym));
      return;
    case SDL_QUIT:
      closeRequested_ = true;
      return;
    case SDL_WINDOWEVENT:
      // Both this event and SDL_QUIT set the same flag, so getting the two for one close still
      // counts as a single request.
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      return;
    default:
      return;
  }
}

void SdlInput::HandleFinger(const SDL_TouchFingerEvent& finger, Uint32 type,
                            const ScreenMapping& mapping) {
  // Only the first finger down is the pointer; others are ignored until it lifts.
  if (type == SDL_FINGERDOWN && !fingerDown_) {
    // Set before any motion is handled, because later events are matched against this id until the
    // finger lifts.
    fingerDown_ = true;
    primaryFinger_ = finger.fingerId;
    InputState::PointerDown(mapping.TouchToScreen(finger.x, finger.y));
    return;
  }
  // A second finger's down event also ends here, since its id differs from the primary one. Its
  // motion and lift are dropped in the same way, even after the first finger has lifted.
  if (!fingerDown_ || finger.fingerId != primaryFinger_) return;
  const Vector2 at = mapping.TouchToScreen(finger.x, finger.y);
  if (type == SDL_FINGERMOTION) {
    InputState::PointerMove(at);
  } else if (type == SDL_FINGERUP) {
    // Frees the pointer for the next finger that goes down; fingers already resting on the screen
    // do not take over.
    fingerDown_ = false;
    InputState::PointerUp(at);
  }
}

bool SdlInput::TakeCloseRequest() {
  const bool requested = closeRequested_;
  closeRequested_ = false;
  return requested;
}

KeyCode SdlInput::KeyFromSdl(SDL_Keycode key) {
  // Letters, digits and the control characters share their values with SDL's keys.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(key);
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(key);
  // Maps by offset, so F5 becomes KeyCode::F1 + 4. This needs F1 to F12 to be consecutive in both
  // enumerations.
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    default:
      // Handle passes this value on to InputState like any other key.
      return KeyCode::None;
  }
}

}  // namespace rs
