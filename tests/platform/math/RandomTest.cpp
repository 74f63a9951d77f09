/*
 * Checks a seeded random source whose state is shared by the whole process: InitState sets it and
 * each draw moves it on. Tests therefore seed before drawing, which makes their statistical bounds
 * repeatable instead of a matter of luck. They cover replay of a sequence, fixed values for one
 * seed, the bounds of int and float ranges, and how evenly points fill a sphere and a circle.
 */
#include "platform/math/Random.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/math/Vector.h"

namespace rs {
namespace {

// A mixed stream of every kind of draw, as bits, so sequences compare exactly.
std::vector<std::uint32_t> Draws(int rounds) {
  // One round adds eight entries: one int, two floats, three sphere coordinates and two circle
  // coordinates.
  std::vector<std::uint32_t> out;
  auto bits = [&out](float f) {
    // Copying the bytes compares the exact bits, so 0 and -0 would count as different.
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    out.push_back(u);
  };
  for (int i = 0; i < rounds; ++i) {
    out.push_back(static_cast<std::uint32_t>(Random::Range(-1000, 1000)));
    bits(Random::Value());
    bits(Random::Range(-5.0f, 5.0f));
    const Vector3 p = Random::InsideUnitSphere();
    bits(p.x);
    bits(p.y);
    bits(p.z);
    const Vector2 q = Random::InsideUnitCircle();
    bits(q.x);
    bits(q.y);
  }
  return out;
}

TEST(RandomTest, SameSeedRepeatsTheSequenceAndOtherSeedsDiffer) {
  Random::InitState(42);
  const std::vector<std::uint32_t> first = Draws(200);
  // Seeding again has to discard everything left over from the first 200 rounds, not just mix in
  // the number.
  Random::InitState(42);
  EXPECT_EQ(Draws(200), first);
  Random::InitState(43);
  EXPECT_NE(Draws(200), first);
  Random::InitState(0);
  EXPECT_NE(Draws(200), first);
}

TEST(RandomTest, UnseededProcessStartsAsSeedZero) {
  // The check needs a process that has not drawn yet, so it runs in a freshly started child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The comparison happens in the child, which can report back only through its exit code: 0 means
  // the streams matched.
  EXPECT_EXIT(
      {
        const std::vector<std::uint32_t> unseeded = Draws(20);
        Random::InitState(0);
        std::exit(Draws(20) == unseeded ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(RandomTest, SequenceIsPinnedAcrossPlatforms) {
  // Recorded runs replay with their seed; changing the generator or its mapping breaks them.
  Random::InitState(12345);
  // The order of the draws matters: the floats below continue the stream after these eight ints,
  // so one extra draw would shift every later value.
  const int expectedInts[] = {667457, 444462, 892992, 857622, 18813, 683535, 58715, 637810};
  for (int expected : expectedInts) EXPECT_EQ(Random::Range(0, 1000000), expected);
  const float expectedValues[] = {0.658704042f, 0.181417063f, 0.248774663f, 0.745712578f};
  for (float expected : expectedValues) EXPECT_EQ(Random::Value(), expected);
}

TEST(RandomTest, IntRangeStaysInBoundsAndReachesEveryValue) {
  struct Case {
    int min;
    int max;
  };
  const Case cases[] = {{0, 1}, {0, 2}, {-3, 3}, {5, 6}, {-10, 7}, {1000, 1010}};
  Random::InitState(7);
  for (const auto& c : cases) {
    // One counter per possible value, with index 0 standing for min. The widest span, -10 to 7,
    // has 17 values, so 2000 draws give each about 118 hits.
    std::vector<int> hits(static_cast<std::size_t>(c.max - c.min), 0);
    for (int i = 0; i < 2000; ++i) {
      const int r = Random::Range(c.min, c.max);
      ASSERT_GE(r, c.min);
      ASSERT_LT(r, c.max);
      ++hits[static_cast<std::size_t>(r - c.min)];
    }
    for (std::size_t v = 0; v < hits.size(); ++v) {
      EXPECT_GT(hits[v], 0) << c.min + static_cast<int>(v) << " never drawn in [" << c.min << ", "
                            << c.max << ")";
    }
  }
}

TEST(RandomTest, IntRangeCoversTheWholeIntSpanWithoutOverflow) {
  Random::InitState(3);
  bool sawNegative = false;
  bool sawPositive = false;
  for (int i = 0; i < 200; ++i) {
    // The span is 2^32 - 1, which does not fit in an int, so max - min has to be computed in a
    // wider or unsigned type.
    const int r = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(r, INT_MAX);
    sawNegative = sawNegative || r < 0;
    sawPositive = sawPositive || r > 0;
  }
  EXPECT_TRUE(sawNegative);
  EXPECT_TRUE(sawPositive);
}

TEST(RandomTest, IntRangeWithEmptySpanReturnsMin) {
  // The upper bound is exclusive, so equal bounds leave nothing to draw. Reversed int bounds are
  // not swapped either, unlike the float version.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, IntRangeIsUniform) {
  // Seeded, so the counts are fixed; the bound allows for about four standard deviations.
  Random::InitState(11);
  // Each value is expected 60000 / 6 = 10000 times, with a standard deviation of about 91.
  int counts[6] = {};
  for (int i = 0; i < 60000; ++i) ++counts[Random::Range(0, 6)];
  for (int count : counts) EXPECT_NEAR(count, 10000, 400);
}

TEST(RandomTest, FloatDrawsStayInTheirInclusiveRanges) {
  struct Case {
    float a;
    float b;
  };
  // Reversed ends are allowed. The pair near 0.1 is only about a dozen float steps apart, so a
  // rounding slip in the scaling would show as a value outside.
  const Case cases[] = {
      {0.0f, 1.0f}, {-5.0f, 5.0f}, {3.0f, -2.0f}, {0.1f, 0.1000001f}, {7.0f, 7.0f}};
  Random::InitState(5);
  for (const auto& c : cases) {
    const float low = c.a < c.b ? c.a : c.b;
    const float high = c.a < c.b ? c.b : c.a;
    for (int i = 0; i < 2000; ++i) {
      const float r = Random::Range(c.a, c.b);
      ASSERT_GE(r, low);
      ASSERT_LE(r, high);
    }
  }
  double sum = 0.0;
  for (int i = 0; i < 20000; ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  // The mean of 20000 draws has a standard error of about 0.002, so the bound is wide enough for a
  // uniform source yet catches a skewed one.
  EXPECT_NEAR(sum / 20000.0, 0.5, 0.01);
}

TEST(RandomTest, InsidePointsFillTheirShapeUniformly) {
  // Uniform by volume: a ball of half the radius holds 1/8 of the points, a disc 1/4, which a
  // random direction scaled by a uniform radius would overshoot.
  Random::InitState(9);
  constexpr int kDraws = 20000;
  int sphereInner = 0;
  int circleInner = 0;
  Vector3 sphereSum(0.0f);
  for (int i = 0; i < kDraws; ++i) {
    const Vector3 p = Random::InsideUnitSphere();
    ASSERT_LE(SqrMagnitude(p), 1.0f);
    // The squared length is compared with 0.5 * 0.5 = 0.25, which marks the inner half of the
    // radius without a square root.
    if (SqrMagnitude(p) <= 0.25f) ++sphereInner;
    sphereSum += p;
    const Vector2 q = Random::InsideUnitCircle();
    ASSERT_LE(SqrMagnitude(q), 1.0f);
    if (SqrMagnitude(q) <= 0.25f) ++circleInner;
  }
  EXPECT_NEAR(static_cast<double>(sphereInner) / kDraws, 0.125, 0.01);
  EXPECT_NEAR(static_cast<double>(circleInner) / kDraws, 0.25, 0.015);
  // The inner share says nothing about direction; a mean close to the centre shows that no side is
  // favoured.
  EXPECT_LT(Magnitude(sphereSum / static_cast<float>(kDraws)), 0.02f);
}

}  // namespace
}  // namespace rs
