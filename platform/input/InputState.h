#pragma once

#include "platform/input/InputObserver.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector.h"

namespace rs {

/// Where the backends (the SDL window, the headless input script) report input; Input reads
/// it, and presses and releases go on to the pointer listener as they arrive (the layer that
/// knows both wires the user interface's event system there). Each engine has its own input. Per
/// frame a backend calls BeginFrame once, then reports what happened since the last frame, then the
/// engine steps. Positions are pixels with the origin at the bottom left.
class InputState {
 public:
  InputState() = delete;

  /// Hears each press (`down`) and release of the primary pointer as it is reported.
  using PointerListener = void (*)(Vector2 position, bool down);
  /// Sets the listener every engine tells unless it has one of its own, or none with null: the
  /// layer that knows input and the user interface wires them here once, at start-up.
  static void SetDefaultPointerListener(PointerListener listener);
  /// Sets the current engine's own pointer listener; other engines keep theirs. Null goes back
  /// to the default one.
  static void SetPointerListener(PointerListener listener);

  /// Makes `observer` hear every report made to the current engine's input from now on, before
  /// it takes effect; null for none. The observer must outlive its engine or be unset first.
  static void SetObserver(InputObserver* observer);

  /// Starts a frame: forgets which presses and releases began in the previous one.
  static void BeginFrame();
  /// The primary pointer (mouse button 0 or the first finger) went down at `position`; a
  /// second report while held only moves it.
  static void PointerDown(Vector2 position);
  /// The pointer moved, held or not.
  static void PointerMove(Vector2 position);
  /// The pointer was released at `position`; a release while not held is ignored.
  static void PointerUp(Vector2 position);
  /// A key went down; a second report while held changes nothing.
  static void KeyDown(KeyCode key);
  /// A key was released; a release of a key not held is ignored.
  static void KeyUp(KeyCode key);
  /// Releases everything and forgets this frame's events without reporting releases.
  static void Reset();
};

}  // namespace rs
