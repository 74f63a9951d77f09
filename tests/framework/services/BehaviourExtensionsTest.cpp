/*
 * Checks the helpers that start, stop, delay and condition routines on a component, along with the
 * shared wait objects and the layer setter. The routine tests share one engine and one host, and
 * time passes only when Frames steps the engine. What has already happened before the first step
 * therefore shows what a helper does synchronously, and the counters afterwards show on which
 * frame the rest ran.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "framework/services/BehaviourExtensions.h"
#include "framework/services/SceneObjectExtensions.h"
#include "framework/services/TimeExtensions.h"
#include "platform/core/Engine.h"

namespace rs {
namespace {

struct Host : Component {};

// Counts before it yields, so the count is one for the start plus one for each frame it is resumed
// in. The counter must outlive every step of the routine.
Routine Forever(int* steps) {
  while (true) {
    ++*steps;
    co_yield nullptr;
  }
}

class BehaviourExtensionsTest : public ::testing::Test {
 protected:
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  // The order of these members matters: object is made by engine and host is added to object.
  Engine engine;
  GameObject& object = engine.CreateObject("Host");
  Host& host = object.AddComponent<Host>();
};

TEST_F(BehaviourExtensionsTest, RestartTwiceInOneFrameLeavesOnlyTheSecond) {
  RoutineHandle variable;
  int first = 0, second = 0;
  BehaviourExtensions::RestartCoroutine(host, variable, Forever(&first));
  BehaviourExtensions::RestartCoroutine(host, variable, Forever(&second));
  Frames(3);
  // The first routine ran up to its yield when it was started and was stopped before any frame.
  // The second has its start plus three frames, which makes 4.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 4);
  EXPECT_EQ(engine.Routines().Count(), 1u);
  EXPECT_TRUE(engine.Routines().IsRunning(variable));
}

TEST_F(BehaviourExtensionsTest, SafeStopClearsTheVariableAndToleratesEmpty) {
  RoutineHandle variable;
  BehaviourExtensions::SafeStopCoroutine(host, variable);
  EXPECT_FALSE(variable);
  int steps = 0;
  BehaviourExtensions::RestartCoroutine(host, variable, Forever(&steps));
  BehaviourExtensions::SafeStopCoroutine(host, variable);
  EXPECT_FALSE(variable);
  Frames(2);
  // This one step comes from the start itself; the two frames after the stop add nothing.
  EXPECT_EQ(steps, 1);
  BehaviourExtensions::SafeStartCoroutine(host, Routine());  // empty: nothing starts
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

// A delay and whether the target must already be inactive when HandleActive returns.
struct ActiveCase {
  float delay;
  bool changedAtOnce;
};
// GoogleTest finds this by its name and uses it to print the parameter.
void PrintTo(const ActiveCase& c, std::ostream* os) { *os << "delay_" << c.delay; }

class HandleActiveTest : public BehaviourExtensionsTest,
                         public ::testing::WithParamInterface<ActiveCase> {};

// Only an exact 0 switches synchronously; any other delay, negative too, waits a frame at least.
TEST_P(HandleActiveTest, SwitchesNowOnlyForZeroDelay) {
  GameObject& target = engine.CreateObject("Target");
  BehaviourExtensions::HandleActive(host, target, false, GetParam().delay);
  EXPECT_EQ(!target.ActiveSelf(), GetParam().changedAtOnce);
  Frames(1);
  // The 0.05 s case is left out here because one frame is just 0.02 s; the ten further frames
  // below cover it.
  if (GetParam().delay <= 0) {
    EXPECT_FALSE(target.ActiveSelf());
  }
  Frames(10);
  EXPECT_FALSE(target.ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Delays, HandleActiveTest,
                         ::testing::Values(ActiveCase{0.0f, true}, ActiveCase{-1.0f, false},
                                           ActiveCase{0.05f, false}));

TEST_F(BehaviourExtensionsTest, DelayExecuteHonoursTheChosenClock) {
  // At scale 0 the five frames bring 0.1 s of real time but no scaled time, so only the delay that
  // asked for real time runs out.
  engine.Time().SetTimeScale(0);
  int real = 0, scaled = 0;
  BehaviourExtensions::DelayExecute(
      host, 0.05f, [&] { ++real; }, true);
  BehaviourExtensions::DelayExecute(host, 0.05f, [&] { ++scaled; });
  Frames(5);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(scaled, 0);
  engine.Time().SetTimeScale(1);
  Frames(5);
  EXPECT_EQ(scaled, 1);
  // Still 1: the action runs once and is not repeated by later frames.
  EXPECT_EQ(real, 1);
}

TEST_F(BehaviourExtensionsTest, SafeExecuteTrueAtStartRunsInTheSameFrame) {
  int runs = 0;
  BehaviourExtensions::SafeExecute(
      host, [&] { ++runs; }, [] { return true; });
  // No frame has been stepped yet, so the action ran inside the call.
  EXPECT_EQ(runs, 1);
}

TEST_F(BehaviourExtensionsTest, SafeExecuteRunsTheFrameAfterTheConditionTurnsTrue) {
  bool condition = false;
  int runs = 0, timeouts = 0;
  BehaviourExtensions::SafeExecute(
      host, [&] { ++runs; }, [&] { return condition; }, [&] { ++timeouts; }, 0);
  Frames(50);  // time-out 0: polls forever
  // The sum is zero only if neither callback ran.
  EXPECT_EQ(runs + timeouts, 0);
  condition = true;
  Frames(1);  // seen this frame, acted on the next
  EXPECT_EQ(runs, 0);
  Frames(1);
  EXPECT_EQ(runs, 1);
}

TEST_F(BehaviourExtensionsTest, SafeExecuteTimesOutAfterRealTime) {
  int runs = 0, timeouts = 0;
  engine.Time().SetTimeScale(0);  // real time still counts
  BehaviourExtensions::SafeExecute(
      host, [&] { ++runs; }, [] { return false; }, [&] { ++timeouts; }, 0.1f);
  // Five frames add up to about 0.1 s, and the time-out has not fired by then; two more bring 0.14
  // s, which is clearly past it.
  Frames(5, 0.02f);
  EXPECT_EQ(timeouts, 0);
  Frames(2, 0.02f);
  EXPECT_EQ(timeouts, 1);
  EXPECT_EQ(runs, 0);

  BehaviourExtensions::SafeExecute(
      host, [&] { ++runs; }, [] { return false; }, [&] { ++timeouts; }, -1);
  EXPECT_EQ(timeouts, 2);  // a negative time-out fires at once
}

TEST(TimeExtensionsTest, EqualFloatsShareOneWaitAndNeighboursDoNot) {
  const float half = 0.5f;
  // The closest float above 0.5. A cache that rounded its keys would hand out the same wait for
  // both.
  const float next = std::nextafter(half, 1.0f);
  EXPECT_EQ(&TimeExtensions::WaitSeconds(half), &TimeExtensions::WaitSeconds(0.5f));
  EXPECT_NE(&TimeExtensions::WaitSeconds(half), &TimeExtensions::WaitSeconds(next));
  EXPECT_EQ(TimeExtensions::WaitSeconds(next).Seconds(), next);
  EXPECT_EQ(&TimeExtensions::WaitEndOfFrame(), &TimeExtensions::WaitEndOfFrame());
}

TEST(SceneObjectExtensionsTest, SetLayerReachesInactiveChildrenUnlessAskedNotTo) {
  Engine engine;
  GameObject& parent = engine.CreateObject("P");
  GameObject& child = engine.CreateObject("C", &parent.GetTransform());
  child.SetActive(false);
  // The last argument leaves inactive children out, so the child keeps layer 0; the call below
  // relies on the default, which includes them.
  SceneObjectExtensions::SetLayer(parent, 5, false);
  EXPECT_EQ(parent.Layer(), 5);
  EXPECT_EQ(child.Layer(), 0);
  SceneObjectExtensions::SetLayer(parent, 7);
  EXPECT_EQ(child.Layer(), 7);
}

}  // namespace
}  // namespace rs
