/*
 * Checks the growing pause between failed attempts: its doubling, its cap, its reset and the
 * limits of its jitter.
 */
#include "framework/services/RetryBackoff.h"

#include <gtest/gtest.h>

#include <vector>

namespace rs::test {
namespace {

TEST(RetryBackoffTest, PausesDoubleFromASecondUpToAMinuteAndStartOverAfterASuccess) {
  RetryBackoff backoff("the download of x");
  std::vector<float> pauses;
  // With no jitter the seventh pause would be 64 and is cut to 60.
  for (int i = 0; i < 9; ++i) pauses.push_back(backoff.Failed("GET x: failed", 0));
  EXPECT_EQ(pauses, (std::vector<float>{1, 2, 4, 8, 16, 32, 60, 60, 60}));
  EXPECT_EQ(backoff.Failures(), 9);
  backoff.Succeeded();
  EXPECT_EQ(backoff.Failures(), 0);
  EXPECT_EQ(backoff.Failed("GET x: failed", 0), 1);
}

TEST(RetryBackoffTest, JitterStretchesAPauseByAQuarterAtMost) {
  // 7 and -1 lie outside the range 0 to 1 and must still give a pause within the bounds.
  for (const float jitter : {0.0f, 0.5f, 1.0f, 7.0f, -1.0f}) {
    RetryBackoff backoff("the download of x");
    // Seven failures bring the pause to its cap, so the eighth shows the jitter alone.
    for (int i = 0; i < 7; ++i) backoff.Failed("GET x: failed", 0);
    const float pause = backoff.Failed("GET x: failed", jitter);
    EXPECT_GE(pause, RetryBackoff::kMaxSeconds) << jitter;
    EXPECT_LE(pause, RetryBackoff::kMaxSeconds * (1 + RetryBackoff::kJitterShare)) << jitter;
  }
}

}  // namespace
}  // namespace rs::test
