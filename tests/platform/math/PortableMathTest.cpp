#include "platform/math/PortableMath.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace rs {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Evenly spread arguments from -range to range, and their neighbours one float apart, so that
// every quadrant and break point of the kernels is crossed.
template <class Check>
void Sweep(float range, Check check) {
  constexpr int kSteps = 20000;
  for (int i = 0; i <= kSteps; ++i) {
    const float x = -range + 2 * range * static_cast<float>(i) / kSteps;
    check(x);
    check(std::nextafter(x, kInf));
  }
}

// The double-precision C function rounded once to float: the correctly rounded result but for
// arguments within a hair of a rounding boundary, which the sweep does not meet.
TEST(PortableMathTest, EqualsTheCorrectlyRoundedResultAcrossTheArgumentsGameplayUses) {
  for (const float range : {1.0f, 10.0f, 1000.0f}) {
    Sweep(range, [](float x) {
      ASSERT_EQ(PortableMath::Sin(x), static_cast<float>(std::sin(double{x}))) << x;
      ASSERT_EQ(PortableMath::Cos(x), static_cast<float>(std::cos(double{x}))) << x;
      ASSERT_EQ(PortableMath::Tan(x), static_cast<float>(std::tan(double{x}))) << x;
    });
  }
  Sweep(1.0f, [](float x) {
    if (std::fabs(x) > 1.0f) return;
    ASSERT_EQ(PortableMath::Acos(x), static_cast<float>(std::acos(double{x}))) << x;
  });
  Sweep(50.0f, [](float x) {
    for (const float y : {-7.5f, -0.001f, 0.25f, 3.0f, 1e6f}) {
      ASSERT_EQ(PortableMath::Atan2(x, y), static_cast<float>(std::atan2(double{x}, double{y})))
          << x << ", " << y;
      ASSERT_EQ(PortableMath::Atan2(y, x), static_cast<float>(std::atan2(double{y}, double{x})))
          << y << ", " << x;
      ASSERT_EQ(PortableMath::Hypot(x, y), std::hypot(x, y)) << x << ", " << y;
    }
  });
}

struct Atan2Case {
  float y;
  float x;
};

// Zeros, infinities and NaN give what the C function gives, signs of zeros included.
TEST(PortableMathTest, Atan2KeepsTheCFunctionsAnswersAtZerosInfinitiesAndNaN) {
  const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e30f, -1e30f, kInf, -kInf, kNaN};
  for (const float y : values) {
    for (const float x : values) {
      const auto expected = static_cast<float>(std::atan2(double{y}, double{x}));
      const float actual = PortableMath::Atan2(y, x);
      if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << y << ", " << x;
      } else {
        EXPECT_EQ(actual, expected) << y << ", " << x;
        EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << y << ", " << x;
      }
    }
  }
}

TEST(PortableMathTest, ArgumentsOutsideTheDomainGiveNaNAndHypotOfAnInfinityIsInfinite) {
  for (const float x : {kInf, -kInf, kNaN}) {
    EXPECT_TRUE(std::isnan(PortableMath::Sin(x))) << x;
    EXPECT_TRUE(std::isnan(PortableMath::Cos(x))) << x;
    EXPECT_TRUE(std::isnan(PortableMath::Tan(x))) << x;
  }
  for (const float x : {1.0001f, -1.5f, kInf, kNaN}) EXPECT_TRUE(std::isnan(PortableMath::Acos(x)));
  EXPECT_EQ(PortableMath::Acos(1.0f), 0.0f);
  EXPECT_EQ(PortableMath::Acos(-1.0f), static_cast<float>(M_PI));
  EXPECT_EQ(PortableMath::Hypot(kNaN, -kInf), kInf);
  EXPECT_TRUE(std::isnan(PortableMath::Hypot(kNaN, 1.0f)));
  // Past the exact reduction the results stay sines: bounded, if less accurate.
  for (const float x : {3e6f, -4.5e9f, 1e30f, std::numeric_limits<float>::max()}) {
    EXPECT_LE(std::fabs(PortableMath::Sin(x)), 1.0f) << x;
    EXPECT_LE(std::fabs(PortableMath::Cos(x)), 1.0f) << x;
  }
}

}  // namespace
}  // namespace rs
