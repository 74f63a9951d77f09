#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace rs {

class Graphic;

/// One graphic found under a screen point by the event system's raycast.
struct RaycastResult {
  /// The object of the graphic hit; empty for no hit.
  Handle<GameObject> gameObject;
  /// The graphic hit.
  Handle<Graphic> graphic;
  /// Sorting order of the graphic's root canvas.
  int sortingOrder = 0;
  /// The graphic's place in its canvas's drawing order.
  int depth = 0;
  /// The point tested, in screen pixels.
  Vector2 screenPosition{0, 0};
  /// Place in the list of results, 0 for the topmost.
  int index = 0;

  /// True when something was hit and still exists.
  bool IsValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace rs
