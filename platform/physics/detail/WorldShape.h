#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace rs::detail {

/// The kinds of collider shape the exact queries know.
enum class ShapeKind { Box, Sphere, Capsule };

/// A collider's shape placed in the world, in the form the exact queries use: position,
/// rotation and scale already applied.
struct WorldShape {
  ShapeKind kind = ShapeKind::Box;
  Vector3 center{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 halfExtents{0, 0, 0};  // box
  float radius = 0;              // sphere and capsule
  Vector3 segmentA{0, 0, 0};     // capsule: centres of the two end caps
  Vector3 segmentB{0, 0, 0};
};

/// Where a ray first enters a shape, from outside it, within `maxDistance`; a ray that starts
/// inside the shape does not hit it. `direction` must have length 1.
bool RayShape(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance,
              float& distance, Vector3& normal);
/// True when the sphere touches or overlaps the shape.
bool SphereOverlapsShape(const WorldShape& shape, Vector3 center, float radius);
/// True when the oriented box (a Box shape) touches or overlaps the shape.
bool BoxOverlapsShape(const WorldShape& shape, const WorldShape& box);

}  // namespace rs::detail
