/*
 * Checks the vector math functions on small inputs whose results can be worked out by hand, in
 * both their 3D and 2D forms. Each test builds its own vectors and shares nothing with the others
 * beyond the two constants for NaN and infinity. Results that may carry rounding are compared with
 * a tolerance. Results that must land exactly on a value, such as the end of an interpolation or a
 * movement, use plain equality.
 */
#include "platform/math/Vector.h"

#include <limits>

#include <gtest/gtest.h>

#include "tests/platform/math/MathExpect.h"

namespace rs {
namespace {

using test::VectorNear;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(VectorTest, LerpClampsWhileLerpUnclampedExtrapolates) {
  const Vector3 a(1.0f, 2.0f, 3.0f);
  const Vector3 b(0.1f, 0.7f, -0.3f);
  struct Case {
    float t;
    Vector3 clamped;
    Vector3 unclamped;
  };
  // With b - a = (-0.9, -1.3, -3.3), t = -1 extrapolates to a - (b - a) = (1.9, 3.3, 6.3), while
  // the clamped form stays at a.
  const Case cases[] = {
      {-1.0f, a, a - (b - a)}, {0.0f, a, a}, {0.5f, (a + b) * 0.5f, (a + b) * 0.5f}, {1.0f, b, b},
      {2.0f, b, b + (b - a)},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(VectorNear(Lerp(a, b, c.t), c.clamped, 1e-6f)) << "t = " << c.t;
    EXPECT_TRUE(VectorNear(LerpUnclamped(a, b, c.t), c.unclamped, 1e-6f)) << "t = " << c.t;
  }
  // An animation that reaches t = 1 must sit exactly on its target, not a rounding step off.
  EXPECT_EQ(Lerp(a, b, 1.0f), b);
  // In float, 0.3 + (0.1 - 0.3) need not give back 0.1, so this equality fails for a plain a + (b
  // - a) * t that rounds.
  EXPECT_EQ(Lerp(Vector2(0.3f, 0.9f), Vector2(0.1f, 0.7f), 1.0f), Vector2(0.1f, 0.7f));
  EXPECT_EQ(Lerp(Vector2(0.0f, 0.0f), Vector2(4.0f, -2.0f), 0.25f), Vector2(1.0f, -0.5f));
}

TEST(VectorTest, LengthsAndDistancesAreEuclidean) {
  EXPECT_FLOAT_EQ(Magnitude(Vector3(3.0f, 4.0f, 12.0f)), 13.0f);
  EXPECT_FLOAT_EQ(SqrMagnitude(Vector3(3.0f, 4.0f, 12.0f)), 169.0f);
  EXPECT_FLOAT_EQ(Magnitude(Vector2(-3.0f, 4.0f)), 5.0f);
  EXPECT_FLOAT_EQ(Distance(Vector3(1.0f, 1.0f, 1.0f), Vector3(4.0f, 5.0f, 1.0f)), 5.0f);
  EXPECT_FLOAT_EQ(Distance(Vector3(4.0f, 5.0f, 1.0f), Vector3(1.0f, 1.0f, 1.0f)), 5.0f);
  EXPECT_FLOAT_EQ(Distance(Vector2(1.0f, 1.0f), Vector2(-2.0f, 5.0f)), 5.0f);
}

TEST(VectorTest, NormalizedGivesUnitLengthOrZeroButNeverNaN) {
  EXPECT_TRUE(VectorNear(Normalized(Vector3(0.0f, 3.0f, 4.0f)), Vector3(0.0f, 0.6f, 0.8f), 1e-6f));
  EXPECT_FLOAT_EQ(Magnitude(Normalized(Vector3(1e-4f, -2e-4f, 3e-4f))), 1.0f);
  EXPECT_EQ(Normalized(Vector2(-6.0f, 8.0f)), Vector2(-0.6f, 0.8f));

  // Dividing by these lengths would give NaN, infinity or noise. A length of 1e-6 already counts
  // as zero, whereas the vector of length about 3.7e-4 above must still come out as a unit vector.
  const Vector3 degenerate[] = {Vector3(0.0f), Vector3(1e-6f, 0.0f, 0.0f),
                                Vector3(kNaN, 1.0f, 0.0f), Vector3(kInf, 0.0f, 0.0f),
                                Vector3(-kInf, kInf, 0.0f)};
  for (const auto& v : degenerate) {
    EXPECT_EQ(Normalized(v), Vector3(0.0f)) << v.x << ", " << v.y << ", " << v.z;
  }
  EXPECT_EQ(Normalized(Vector2(0.0f)), Vector2(0.0f));
}

TEST(VectorTest, CrossFollowsRightUpForwardAxes) {
  const Vector3 right(1.0f, 0.0f, 0.0f);
  const Vector3 up(0.0f, 1.0f, 0.0f);
  const Vector3 forward(0.0f, 0.0f, 1.0f);
  EXPECT_EQ(Cross(right, up), forward);
  EXPECT_EQ(Cross(up, forward), right);
  EXPECT_EQ(Cross(forward, right), up);
  EXPECT_EQ(Cross(up, right), -forward);
  const Vector3 a(1.0f, 2.0f, 3.0f);
  // Cross(a, b) is (6.5, -10, 4.5). Its dot product with a is 6.5 - 20 + 13.5 = 0, and with b it
  // is -13 - 5 + 18 = 0.
  const Vector3 b(-2.0f, 0.5f, 4.0f);
  EXPECT_FLOAT_EQ(Dot(Cross(a, b), a), 0.0f);
  EXPECT_FLOAT_EQ(Dot(Cross(a, b), b), 0.0f);
  EXPECT_FLOAT_EQ(Dot(a, b), 11.0f);
  EXPECT_FLOAT_EQ(Dot(Vector2(1.0f, 2.0f), Vector2(3.0f, -4.0f)), -5.0f);
}

TEST(VectorTest, MoveTowardsStepsAlongTheLineAndLandsExactly) {
  const Vector3 start(1.0f, 1.0f, 1.0f);
  const Vector3 target(4.0f, 5.0f, 1.0f);  // 5 units away along (0.6, 0.8, 0)
  struct Case {
    float maxDelta;
    Vector3 expected;
  };
  // A negative delta moves away from the target: one unit back gives 1 - 0.6 = 0.4 and 1 - 0.8 =
  // 0.2.
  const Case cases[] = {
      {1.0f, Vector3(1.6f, 1.8f, 1.0f)},
      {0.0f, start},
      {-1.0f, Vector3(0.4f, 0.2f, 1.0f)},
      {5.0f, target},
      {100.0f, target},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(VectorNear(MoveTowards(start, target, c.maxDelta), c.expected, 1e-6f))
        << "max delta " << c.maxDelta;
  }
  EXPECT_EQ(MoveTowards(start, target, 5.0f), target);
  // Start and target coincide, so there is no direction to normalize; the target must come back
  // instead of 0 / 0.
  EXPECT_EQ(MoveTowards(target, target, 1.0f), target);
  EXPECT_EQ(MoveTowards(Vector2(0.0f), Vector2(3.0f, 4.0f), 10.0f), Vector2(3.0f, 4.0f));
  const Vector2 step = MoveTowards(Vector2(0.0f), Vector2(3.0f, 4.0f), 2.5f);
  EXPECT_FLOAT_EQ(step.x, 1.5f);
  EXPECT_FLOAT_EQ(step.y, 2.0f);
}

}  // namespace
}  // namespace rs
