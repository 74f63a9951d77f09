#pragma once

#include "platform/math/Vector.h"

namespace rs {

/// Where a touch is in its life during the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen; positions in pixels from the bottom-left corner.
struct Touch {
  /// Which finger; the primary pointer is 0.
  int fingerId = 0;
  /// Where it is now.
  Vector2 position{0, 0};
  /// How far it moved since the previous frame.
  Vector2 deltaPosition{0, 0};
  /// Where it is in its life this frame.
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace rs
