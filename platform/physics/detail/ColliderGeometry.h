#pragma once

#include "platform/math/Vector.h"
#include "platform/physics/detail/WorldShape.h"

namespace rs::detail {

/// A collider's shape in its object's local units, before the transform is applied.
struct ColliderGeometry {
  ShapeKind kind = ShapeKind::Box;
  Vector3 size{1, 1, 1};  // box: full edge lengths
  float radius = 0.5f;    // sphere and capsule
  float height = 2;       // capsule, caps included
  int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
  friend bool operator==(const ColliderGeometry&, const ColliderGeometry&) = default;
};

}  // namespace rs::detail
