/*
 * Exercises Clock on its own, feeding it frame lengths by hand and counting the fixed steps it
 * then owes. Bad settings and bad frames must throw and leave earlier values in place, while
 * oversized frames are cut to the maximum delta. Time left over after the whole fixed steps
 * carries into the next frame.
 */
#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/routines/Clock.h"

namespace rs {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Counting uses up the steps, so a second call in the same frame gives 0.
int FixedStepsOwed(Clock& clock) {
  int steps = 0;
  while (clock.NextFixedStep()) ++steps;
  return steps;
}

TEST(ClockTest, FixedDeltaTimeOutsideItsRangeIsRefusedAndTheOldOneKept) {
  // The last two are positive and finite, but lie below the minimum and above the maximum.
  for (const float bad : {0.0f, -0.02f, kNaN, kInf, -kInf, 0.00001f, 10.5f}) {
    Clock clock;
    EXPECT_THROW(clock.SetFixedDeltaTime(bad), std::invalid_argument) << bad;
    EXPECT_EQ(clock.FixedDeltaTime(), Clock::kDefaultFixedDeltaTime) << bad;
    EXPECT_FALSE(Clock::IsValidFixedDeltaTime(bad)) << bad;
  }
  for (const float good : {Clock::kMinFixedDeltaTime, 0.01f, Clock::kMaxFixedDeltaTime}) {
    Clock clock;
    clock.SetFixedDeltaTime(good);
    EXPECT_EQ(clock.FixedDeltaTime(), good);
  }
}

TEST(ClockTest, FrameDeltaThatIsNegativeOrNotFiniteIsRefusedWithTheClocksUntouched) {
  for (const float bad : {-0.01f, kNaN, kInf}) {
    Clock clock;
    // A good frame first, so that unchanged values can be told from zero ones.
    clock.BeginFrame(0.5f);
    EXPECT_THROW(clock.BeginFrame(bad), std::invalid_argument) << bad;
    EXPECT_EQ(clock.FrameCount(), 1u);
    EXPECT_EQ(clock.UnscaledTime(), 0.5);
  }
  EXPECT_FALSE(Clock::IsValidFrameDeltaTime(0));
  EXPECT_TRUE(Clock::IsValidFrameDeltaTime(1 / 60.0));
  EXPECT_FALSE(Clock::IsValidFrameDeltaTime(kNaN));
}

// Scaled time owed beyond the maximum delta is dropped, so a slow frame takes a bounded number of
// fixed steps; real time still counts the whole frame.
TEST(ClockTest, SlowFrameAdvancesScaledTimeByTheMaximumDeltaOnly) {
  Clock clock;
  clock.BeginFrame(1000.0f);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), Clock::kDefaultMaximumDeltaTime);
  EXPECT_FLOAT_EQ(static_cast<float>(clock.Time()), Clock::kDefaultMaximumDeltaTime);
  EXPECT_EQ(clock.UnscaledTime(), 1000.0);
  EXPECT_EQ(clock.UnscaledDeltaTime(), 1000.0f);
  EXPECT_EQ(FixedStepsOwed(clock), 16);  // 1/3 s of 0.02 s steps
  // About 0.0133 s was left after 16 steps; with 0.02 s more that is 0.0333 s, one step.
  clock.BeginFrame(0.02f);
  EXPECT_EQ(FixedStepsOwed(clock), 1);

  Clock fast;
  // An infinite scale makes the scaled delta infinite, and the maximum cuts it.
  fast.SetTimeScale(kInf);
  fast.BeginFrame(0.01f);
  EXPECT_FLOAT_EQ(fast.DeltaTime(), Clock::kDefaultMaximumDeltaTime);

  Clock tight;
  tight.SetMaximumDeltaTime(0.05f);
  tight.BeginFrame(1.0f);
  EXPECT_EQ(FixedStepsOwed(tight), 2);
  for (const float bad : {0.0f, -1.0f, kNaN, kInf})
    EXPECT_THROW(tight.SetMaximumDeltaTime(bad), std::invalid_argument) << bad;
  EXPECT_EQ(tight.MaximumDeltaTime(), 0.05f);
}

TEST(ClockTest, NaNTimeScaleIsTakenAsAPause) {
  Clock clock;
  clock.SetTimeScale(kNaN);
  EXPECT_EQ(clock.TimeScale(), 0.0f);
  clock.BeginFrame(0.5f);
  EXPECT_EQ(clock.Time(), 0.0);
  EXPECT_EQ(FixedStepsOwed(clock), 0);
}

}  // namespace
}  // namespace rs
