#pragma once

#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace rs {

class Collider;
class Transform;

/// One hit of a raycast: where the ray entered which collider.
struct RaycastHit {
  /// The world point where the ray entered the collider.
  Vector3 point{0, 0, 0};
  /// The collider's outward surface normal at `point`, length 1.
  Vector3 normal{0, 0, 0};
  /// Distance from the ray's origin to `point`.
  float distance = 0;
  /// The collider hit; reads as empty once it has been destroyed.
  Handle<Collider> collider;
  /// The transform of the collider's object.
  Handle<Transform> transform;
};

}  // namespace rs
