/*
 * Checks how an animation curve turns sorted keys into values: cubic Hermite segments between
 * keys, and the nearest end key's value held outside them. Most tests build a curve through a
 * factory or from keyframes written as time, value, incoming slope and outgoing slope, then pass
 * it to one sampling helper with expected time and value pairs. Others grow a curve key by key and
 * look at the stored order, or feed in times that are not finite.
 */
#include "platform/math/Curve.h"

#include <limits>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace rs {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Sample {
  float time;
  float value;
};

// Failures here do not stop the loop, so one run reports each sample that is off. The tolerance is
// absolute, not scaled to the value.
void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples) {
  for (const Sample& s : samples) {
    EXPECT_NEAR(curve.Evaluate(s.time), s.value, 1e-5f) << "at time " << s.time;
  }
}

TEST(CurveTest, EmptyCurveIsZeroAndSingleKeyIsFlat) {
  const AnimationCurve empty;
  EXPECT_EQ(empty.Length(), 0);
  ExpectSamples(empty, {{-1.0f, 0.0f}, {0.0f, 0.0f}, {5.0f, 0.0f}});

  // The slopes 3 and -3 must have no effect with one key: following -3 to time 10 would give 7 - 3
  // * 8 = -17 instead of 7.
  const AnimationCurve single({Keyframe{2.0f, 7.0f, 3.0f, -3.0f}});
  EXPECT_EQ(single.Length(), 1);
  ExpectSamples(single, {{-10.0f, 7.0f}, {2.0f, 7.0f}, {10.0f, 7.0f}});
}

TEST(CurveTest, LinearFollowsTheLineAndHoldsItsEnds) {
  ExpectSamples(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), {{-1.0f, 0.0f},
                                                                 {0.0f, 0.0f},
                                                                 {0.25f, 0.25f},
                                                                 {0.5f, 0.5f},
                                                                 {0.9f, 0.9f},
                                                                 {1.0f, 1.0f},
                                                                 {3.0f, 1.0f}});
  // A longer interval and an offset start check that slopes are scaled by the duration.
  ExpectSamples(AnimationCurve::Linear(2.0f, 10.0f, 6.0f, -10.0f),
                {{0.0f, 10.0f}, {3.0f, 5.0f}, {4.0f, 0.0f}, {5.5f, -7.5f}, {9.0f, -10.0f}});
  // Both ends share time 1, so a slope of (9 - 4) / 0 would not be finite. The curve keeps one key
  // with the first value, 4.
  const AnimationCurve point = AnimationCurve::Linear(1.0f, 4.0f, 1.0f, 9.0f);
  EXPECT_EQ(point.Length(), 1);
  ExpectSamples(point, {{0.0f, 4.0f}, {2.0f, 4.0f}});
}

TEST(CurveTest, EaseInOutIsSmoothStepBetweenItsKeys) {
  // With flat slopes the segment is 3t^2 - 2t^3, so t = 0.3 gives 0.27 - 0.054 = 0.216.
  ExpectSamples(AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), {{-0.5f, 0.0f},
                                                                    {0.0f, 0.0f},
                                                                    {0.3f, 0.216f},
                                                                    {0.5f, 0.5f},
                                                                    {0.7f, 0.784f},
                                                                    {1.0f, 1.0f},
                                                                    {1.5f, 1.0f}});
  // Time 1.6 is 0.3 of the way from 1 to 3, hence 2 + 2 * 0.216 = 2.432.
  ExpectSamples(AnimationCurve::EaseInOut(1.0f, 2.0f, 3.0f, 4.0f),
                {{1.6f, 2.432f}, {2.0f, 3.0f}, {4.0f, 4.0f}});
}

TEST(CurveTest, ConstantHoldsItsValueEverywhere) {
  const AnimationCurve curve = AnimationCurve::Constant(0.0f, 5.0f, 3.0f);
  EXPECT_EQ(curve.Length(), 2);
  ExpectSamples(curve, {{-1.0f, 3.0f}, {0.0f, 3.0f}, {2.5f, 3.0f}, {5.0f, 3.0f}, {8.0f, 3.0f}});
}

TEST(CurveTest, HermiteSegmentsReproduceACubicFromItsValuesAndSlopes) {
  // f(t) = t^3 on [1, 3] and f(t) = 27 + 27 (t - 3) beyond, joined with matching slopes.
  const AnimationCurve curve({Keyframe{1.0f, 1.0f, 3.0f, 3.0f}, Keyframe{3.0f, 27.0f, 27.0f, 27.0f},
                              Keyframe{4.0f, 54.0f, 27.0f, 27.0f}});
  // At time 2, halfway through a segment of length 2, the mean of the values is 14 and the slopes
  // add 2 * (3 - 27) / 8 = -6, which gives 8.
  ExpectSamples(
      curve,
      {{1.5f, 3.375f}, {2.0f, 8.0f}, {2.5f, 15.625f}, {3.0f, 27.0f}, {3.5f, 40.5f}, {4.0f, 54.0f}});
}

TEST(CurveTest, InfiniteTangentHoldsTheLeftValueAcrossTheInterval) {
  // An infinite slope put into the cubic would give infinities or NaN, so it has to select a step.
  // The left value lasts up to 0.999, and the right key takes over exactly at its own time.
  const AnimationCurve outStep(
      {Keyframe{0.0f, 1.0f, 0.0f, kInf}, Keyframe{1.0f, 5.0f, 0.0f, 0.0f}});
  ExpectSamples(outStep, {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.999f, 1.0f}, {1.0f, 5.0f}, {2.0f, 5.0f}});
  // The incoming slope of the right key is enough to make the step, and its sign does not matter.
  const AnimationCurve inStep(
      {Keyframe{0.0f, 1.0f, 0.0f, 0.0f}, Keyframe{1.0f, 5.0f, -kInf, 0.0f}});
  ExpectSamples(inStep, {{0.5f, 1.0f}, {1.0f, 5.0f}});
}

TEST(CurveTest, KeysAreSortedAndAddKeyInsertsInTimeOrder) {
  // The keys arrive latest first. Only after sorting do they form the line of slope 10 that passes
  // through 10 at time 1.
  AnimationCurve curve({Keyframe{2.0f, 20.0f, 10.0f, 10.0f}, Keyframe{0.0f, 0.0f, 10.0f, 10.0f}});
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 10.0f);
  // These three insertions land in the middle, at the front and at the back. The first also
  // replaces the 10 read above with 0.
  curve.AddKey(Keyframe{1.0f, 0.0f, 0.0f, 0.0f});
  curve.AddKey(Keyframe{-1.0f, 5.0f, 0.0f, 0.0f});
  curve.AddKey(Keyframe{3.0f, 8.0f, 0.0f, 0.0f});
  ASSERT_EQ(curve.Length(), 5);
  const std::vector<float> expectedTimes = {-1.0f, 0.0f, 1.0f, 2.0f, 3.0f};
  for (int i = 0; i < curve.Length(); ++i) EXPECT_EQ(curve.Keys()[i].time, expectedTimes[i]);
  ExpectSamples(curve, {{-2.0f, 5.0f}, {1.0f, 0.0f}, {3.0f, 8.0f}, {4.0f, 8.0f}});
}

// Curves short enough to hold their keys in place and longer ones read, grow and copy alike.
TEST(CurveTest, ShortAndLongCurvesReadGrowAndCopyAlike) {
  for (int count = 1; count <= 7; ++count) {
    SCOPED_TRACE(count);
    std::vector<Keyframe> keys;
    AnimationCurve grown;
    // Counting down makes each AddKey after the first insert at the front, and hands the
    // constructor a fully reversed list.
    for (int i = count - 1; i >= 0; --i) {
      keys.push_back(Keyframe{static_cast<float>(i), static_cast<float>(i * i), 0.0f, 0.0f});
      grown.AddKey(keys.back());
    }
    const AnimationCurve built(keys);
    AnimationCurve copied;
    copied = built;
    // The casts give the three pointers one type, without which the braced list could not be
    // deduced.
    for (const AnimationCurve* curve : {&built, static_cast<const AnimationCurve*>(&grown),
                                        static_cast<const AnimationCurve*>(&copied)}) {
      ASSERT_EQ(curve->Length(), count);
      for (int i = 0; i < count; ++i) {
        EXPECT_EQ(curve->Keys()[i].time, static_cast<float>(i));
        EXPECT_EQ(curve->Evaluate(static_cast<float>(i)), static_cast<float>(i * i));
      }
      // With one key, 0.5 lies past the end and reads 0. With more, it falls inside the first
      // segment, so the slopes must match too.
      EXPECT_EQ(curve->Evaluate(0.5f), built.Evaluate(0.5f));
    }
  }
}

TEST(CurveTest, KeysSharingATimeMakeAJump) {
  const AnimationCurve curve({Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{1.0f, 0.0f, 0.0f, 0.0f},
                              Keyframe{1.0f, 5.0f, 0.0f, 0.0f}, Keyframe{2.0f, 5.0f, 0.0f, 0.0f}});
  // At the shared time the later of the two keys wins, while just before it the earlier one still
  // ends its segment.
  ExpectSamples(curve, {{0.5f, 0.0f}, {0.999f, 0.0f}, {1.0f, 5.0f}, {1.5f, 5.0f}});
  AnimationCurve added({Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{1.0f, 0.0f, 0.0f, 0.0f}});
  // An added key must go after an existing one of equal time. Placed before it, time 1 would read
  // 0 and 0.999 would read nearly 5.
  added.AddKey(Keyframe{1.0f, 5.0f, 0.0f, 0.0f});
  added.AddKey(Keyframe{2.0f, 5.0f, 0.0f, 0.0f});
  ExpectSamples(added, {{0.999f, 0.0f}, {1.0f, 5.0f}, {1.5f, 5.0f}});
}

TEST(CurveTest, NonFiniteKeyTimesAreRejectedAndLeaveTheCurveIntact) {
  // NaN compares false with every number, so a key at such a time has no place in a sorted list.
  for (float bad : {kNaN, kInf, -kInf}) {
    EXPECT_THROW(
        AnimationCurve({Keyframe{0.0f, 1.0f, 0.0f, 0.0f}, Keyframe{bad, 2.0f, 0.0f, 0.0f}}),
        std::invalid_argument);
    AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_THROW(curve.AddKey(Keyframe{bad, 2.0f, 0.0f, 0.0f}), std::invalid_argument);
    // The throw must come before the key list is changed, so the old line still reads 0.5 at its
    // middle.
    EXPECT_EQ(curve.Length(), 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
  }
}

TEST(CurveTest, NaNTimeEvaluatesToTheFirstKey) {
  // The first value is 3 so that the result can be told apart from both the last key and the 0 of
  // an empty curve.
  const AnimationCurve curve = AnimationCurve::Linear(0.0f, 3.0f, 1.0f, 9.0f);
  EXPECT_EQ(curve.Evaluate(kNaN), 3.0f);
  EXPECT_EQ(AnimationCurve().Evaluate(kNaN), 0.0f);
}

}  // namespace
}  // namespace rs
