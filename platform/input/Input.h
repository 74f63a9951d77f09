#pragma once

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector.h"

namespace rs {

/// The input of the current frame as the backends reported it to InputState: the primary
/// pointer (a mouse is a finger), touches and keys. Screen positions are pixels with the
/// origin at the bottom left.
class Input {
 public:
  Input() = delete;

  /// The pointer's position (x, y, 0); it stays where it was last reported.
  static Vector3 MousePosition();
  /// True in the frame in which button 0 (the pointer) went down; other buttons never press.
  static bool GetMouseButtonDown(int button);
  /// True while button 0 is held, and in the frame in which it went down.
  static bool GetMouseButton(int button);
  /// True in the frame in which button 0 was released.
  static bool GetMouseButtonUp(int button);
  /// 1 while a finger is down and in the frame it lifts, else 0.
  static int TouchCount();
  /// The touch at `index` (only 0 exists while TouchCount is 1); throws std::out_of_range
  /// otherwise.
  static Touch GetTouch(int index);

  /// True in the frame in which the key went down.
  static bool GetKeyDown(KeyCode key);
  /// True while the key is held.
  static bool GetKey(KeyCode key);
  /// True in the frame in which the key was released.
  static bool GetKeyUp(KeyCode key);
  /// True while any key or the pointer is held.
  static bool AnyKey();
  /// True in the frame in which any key or the pointer went down.
  static bool AnyKeyDown();
};

}  // namespace rs
