#pragma once

#include <cstdint>

#include "platform/math/Vector.h"

namespace rs {

/// The process-wide random generator: xoshiro128** with its own float mapping, so a seed gives
/// the same sequence on every platform and compiler. Starts as if InitState(0) had been called.
/// Not thread-safe; draw from the main thread only, or the sequence stops being reproducible.
class Random {
 public:
  Random() = delete;

  /// Restarts the sequence from seed; every seed, 0 included, gives a valid distinct sequence.
  static void InitState(std::uint32_t seed);

  /// Returns an integer in [minInclusive, maxExclusive), without modulo bias; returns
  /// minInclusive when maxExclusive <= minInclusive.
  static int Range(int minInclusive, int maxExclusive);
  /// Returns a float between the two bounds, both included, in either order.
  static float Range(float minInclusive, float maxInclusive);
  /// Returns a float in [0, 1], both ends included.
  static float Value();
  /// Returns a point uniformly distributed inside or on the sphere of radius 1.
  static Vector3 InsideUnitSphere();
  /// Returns a point uniformly distributed inside or on the circle of radius 1.
  static Vector2 InsideUnitCircle();
};

}  // namespace rs
