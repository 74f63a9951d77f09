/*
 * Checks the scalar math helpers with small tables of inputs and expected results, most of them
 * run through one loop per test. The tables favour the places where such formulas break: range
 * ends, reversed or empty ranges, negative input, NaN and results that round onto a bound. Exact
 * comparison is used where a result must hit a value to the bit, and a tolerance where rounding is
 * allowed.
 */
#include "platform/math/Mathf.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace rs {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct UnaryCase {
  float input;
  float expected;
};

struct BinaryCase {
  float a;
  float b;
  float expected;
};

// The fields follow the argument order of the function under test, so c is the upper bound for
// Clamp but the blend factor for Lerp.
struct TernaryCase {
  float a;
  float b;
  float c;
  float expected;
};

TEST(MathfTest, ClampKeepsValuesInsideAndPinsOutsideToTheNearestBound) {
  const TernaryCase cases[] = {
      {5.0f, 0.0f, 10.0f, 5.0f}, {-1.0f, 0.0f, 10.0f, 0.0f},  {11.0f, 0.0f, 10.0f, 10.0f},
      {0.0f, 0.0f, 10.0f, 0.0f}, {10.0f, 0.0f, 10.0f, 10.0f}, {-7.5f, -5.0f, -2.0f, -5.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::Clamp(c.a, c.b, c.c), c.expected)
        << c.a << " in [" << c.b << ", " << c.c << "]";
  }
  // With int arguments the result is compared as an int, bounds included.
  EXPECT_EQ(Mathf::Clamp(-3, 0, 4), 0);
  EXPECT_EQ(Mathf::Clamp(9, 0, 4), 4);
  EXPECT_EQ(Mathf::Clamp(2, 0, 4), 2);
}

TEST(MathfTest, Clamp01SendsNaNToZero) {
  // NaN fails both a "less than 0" and a "greater than 1" test, so a plain pair of comparisons
  // would let it through.
  const UnaryCase cases[] = {{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.5f, 1.0f}, {kNaN, 0.0f}};
  for (const auto& c : cases) EXPECT_EQ(Mathf::Clamp01(c.input), c.expected) << c.input;
}

TEST(MathfTest, LerpClampsAndLandsExactlyOnItsEnds) {
  // The exact comparison matters for 0.1 to 0.7 at factor 1: a + (b - a) * t rounds twice and can
  // miss b by a bit.
  const TernaryCase cases[] = {
      {0.1f, 0.7f, 0.0f, 0.1f},  {0.1f, 0.7f, 1.0f, 0.7f}, {2.0f, 4.0f, 0.5f, 3.0f},
      {2.0f, 4.0f, -1.0f, 2.0f}, {2.0f, 4.0f, 3.0f, 4.0f}, {4.0f, 2.0f, 0.25f, 3.5f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::Lerp(c.a, c.b, c.c), c.expected) << c.a << " -> " << c.b << " at " << c.c;
  }
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, -0.5f), 1.0f);
}

TEST(MathfTest, InverseLerpIsTheClampedFactorAndZeroForAnEmptyRange) {
  // A reversed range works by the same division: (12.5 - 20) / (10 - 20) = 0.75. Equal ends would
  // divide by zero and give 0 instead.
  const TernaryCase cases[] = {
      {10.0f, 20.0f, 15.0f, 0.5f},  {10.0f, 20.0f, 5.0f, 0.0f}, {10.0f, 20.0f, 30.0f, 1.0f},
      {20.0f, 10.0f, 12.5f, 0.75f}, {3.0f, 3.0f, 3.0f, 0.0f},   {3.0f, 3.0f, 8.0f, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.c), c.expected)
        << c.c << " between " << c.a << " and " << c.b;
  }
}

TEST(MathfTest, ApproximatelyScalesItsToleranceWithMagnitude) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  // The difference is 5e-7 of the magnitude here and 2e-6 in the failing case below, so the
  // relative tolerance lies between the two.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
  // Next to zero there is almost no slack: even 1e-30 counts as different.
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
  EXPECT_FALSE(Mathf::Approximately(kNaN, kNaN));
}

TEST(MathfTest, RepeatWrapsIntoHalfOpenRange) {
  // Unlike the C remainder, which keeps the sign, -1 over 3 gives -1 + 3 = 2. A length of zero or
  // below gives 0.
  const BinaryCase cases[] = {
      {5.0f, 3.0f, 2.0f},  {-1.0f, 3.0f, 2.0f}, {3.0f, 3.0f, 0.0f}, {0.0f, 3.0f, 0.0f},
      {-3.0f, 3.0f, 0.0f}, {7.5f, 2.5f, 0.0f},  {2.0f, 0.0f, 0.0f}, {2.0f, -1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(c.a, c.b), c.expected) << c.a << " mod " << c.b;
  }
  // A tiny negative angle rounds to 360 in the naive formula; the result must stay below it.
  const float wrapped = Mathf::Repeat(-1e-6f, 360.0f);
  EXPECT_GE(wrapped, 0.0f);
  EXPECT_LT(wrapped, 360.0f);
}

TEST(MathfTest, PingPongBouncesBetweenZeroAndLength) {
  // The motion has a period of twice the length: 5.5 over 2 wraps to 1.5 on the way up, and -1
  // wraps to 3, which reads 4 - 3 = 1 on the way down.
  const BinaryCase cases[] = {
      {0.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 1.0f}, {2.0f, 2.0f, 2.0f},  {3.0f, 2.0f, 1.0f},
      {4.0f, 2.0f, 0.0f}, {5.5f, 2.0f, 1.5f}, {-1.0f, 2.0f, 1.0f}, {3.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::PingPong(c.a, c.b), c.expected) << c.a << " over " << c.b;
  }
}

TEST(MathfTest, SmoothStepEasesWithZeroSlopeAtBothEnds) {
  // The factor is clamped first, then eased by 3t^2 - 2t^3. Falling from 4 to 2 at 0.3 gives 4 - 2
  // * 0.216 = 3.568.
  const TernaryCase cases[] = {
      {0.0f, 1.0f, 0.3f, 0.216f}, {0.0f, 10.0f, 0.5f, 5.0f}, {0.0f, 1.0f, 0.7f, 0.784f},
      {2.0f, 4.0f, -1.0f, 2.0f},  {2.0f, 4.0f, 2.0f, 4.0f},  {4.0f, 2.0f, 0.3f, 3.568f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Mathf::SmoothStep(c.a, c.b, c.c), c.expected, 1e-6f)
        << c.a << " -> " << c.b << " at " << c.c;
  }
}

TEST(MathfTest, SignCountsZeroAsPositive) {
  const UnaryCase cases[] = {{0.0f, 1.0f}, {2.5f, 1.0f}, {-0.001f, -1.0f}, {-7.0f, -1.0f}};
  for (const auto& c : cases) EXPECT_EQ(Mathf::Sign(c.input), c.expected) << c.input;
}

TEST(MathfTest, MoveTowardsStepsWithoutOvershooting) {
  // A negative step moves away from the target, from 0 to -2 here, and has no limit on that side.
  const TernaryCase cases[] = {
      {0.0f, 10.0f, 3.0f, 3.0f}, {0.0f, 10.0f, 20.0f, 10.0f}, {10.0f, 0.0f, 3.0f, 7.0f},
      {5.0f, 5.0f, 1.0f, 5.0f},  {0.0f, 10.0f, -2.0f, -2.0f}, {0.0f, 10.0f, 10.0f, 10.0f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.a, c.b, c.c), c.expected)
        << c.a << " -> " << c.b << " by " << c.c;
  }
}

TEST(MathfTest, AngleConversionsAreInverse) {
  EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
  EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
  // The two checks above would also hold for a wrong PI used consistently; the arc cosine of 0
  // ties it to a value from the C library.
  EXPECT_FLOAT_EQ(90.0f * Mathf::Deg2Rad, static_cast<float>(std::acos(0.0)));
}

}  // namespace
}  // namespace rs
