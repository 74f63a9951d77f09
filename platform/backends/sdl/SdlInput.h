#pragma once

#include <SDL.h>

#include "platform/backends/sdl/ScreenMapping.h"
#include "platform/input/KeyCode.h"

namespace rs {

/// Turns the window's SDL events into the engine's input: the left mouse button and the first
/// finger down are the primary pointer (touches the mouse imitates are not counted twice), keys
/// go to InputState with the platform back key as Escape, and a close request (the window's
/// close button, the last window closing, an interrupt) is remembered for the caller.
class SdlInput {
 public:
  /// Reports one event to InputState, at positions mapped by `mapping`; other events are
  /// ignored.
  void Handle(const SDL_Event& event, const ScreenMapping& mapping);
  /// True once a close request arrived since the last call; clears it.
  bool TakeCloseRequest();

  /// The engine's key for an SDL key; KeyCode::None for keys the engine does not name.
  static KeyCode KeyFromSdl(SDL_Keycode key);

 private:
  void HandleFinger(const SDL_TouchFingerEvent& finger, Uint32 type, const ScreenMapping& mapping);

  SDL_FingerID primaryFinger_ = 0;
  bool fingerDown_ = false;
  bool closeRequested_ = false;
};

}  // namespace rs
