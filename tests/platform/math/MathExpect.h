#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include "platform/math/Quaternion.h"

namespace rs::test {

// Componentwise closeness with the failing components named in the message.
inline testing::AssertionResult VectorNear(Vector3 actual, Vector3 expected, float tolerance) {
  for (int i = 0; i < 3; ++i) {
    if (!(std::fabs(actual[i] - expected[i]) <= tolerance)) {
      return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not within " << tolerance << " of (" << expected.x
                                         << ", " << expected.y << ", " << expected.z << ")";
    }
  }
  return testing::AssertionSuccess();
}

// q and -q are the same rotation, so rotations are compared by the angle between them.
inline testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                             float toleranceDegrees) {
  const float angle = Angle(actual, expected);
  if (angle <= toleranceDegrees) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "rotations differ by " << angle << " degrees: (w " << actual.w << ", " << actual.x
         << ", " << actual.y << ", " << actual.z << ") vs (w " << expected.w << ", " << expected.x
         << ", " << expected.y << ", " << expected.z << ")";
}

inline bool IsFinite(Quaternion q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace rs::test
