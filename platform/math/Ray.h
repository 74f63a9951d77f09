#pragma once

#include "platform/math/Vector.h"

namespace rs {

/// A half-line from `origin` along `direction`; the direction is kept normalised.
struct Ray {
  Ray() = default;
  /// Builds a ray; a zero direction stays zero and then hits nothing.
  Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(Normalized(direction)) {}

  /// The point `distance` units along the ray.
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }

  /// Where the ray starts.
  Vector3 origin{0, 0, 0};
  /// Which way it goes, length 1 (or zero for a ray that hits nothing).
  Vector3 direction{0, 0, 1};
};

}  // namespace rs
