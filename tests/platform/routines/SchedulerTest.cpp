/*
 * Checks how routines started on a component are resumed, stopped and ended by the engine's
 * frames. A coroutine runs up to its first co_yield inside StartCoroutine; after that Engine::Step
 * resumes it when the yielded wait has passed. The small coroutines here report through pointers
 * to the test's locals, so a test can count resumptions. Deactivating the host object, a stop
 * call, destruction and an exception are each checked to end a routine.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/routines/Routine.h"

namespace rs {
namespace {

struct Host : Component {};

// The count goes up before the wait, so it equals the number of times the body has been entered or
// resumed.
Routine CountFrames(int* steps) {
  while (true) {
    ++*steps;
    co_yield nullptr;
  }
}

// The mark is made only after the wait, so a true flag proves the routine was resumed.
template <class Wait>
Routine WaitThenMark(Wait wait, bool* done) {
  co_yield wait;
  *done = true;
}

class SchedulerTest : public ::testing::Test {
 protected:
  // Declared first: the two references below are initialised from it.
  Engine engine;
  GameObject& object = engine.CreateObject("Host");
  Host& host = object.AddComponent<Host>();
};

TEST_F(SchedulerTest, FirstStepRunsInsideStartThenOncePerFrame) {
  int steps = 0;
  host.StartCoroutine(CountFrames(&steps));
  EXPECT_EQ(steps, 1);
  engine.Step(0.01f);
  engine.Step(0.01f);
  EXPECT_EQ(steps, 3);
}

struct WaitCase {
  const char* name;
  // A plain function pointer lets rows with different wait types share one table.
  Routine (*make)(bool*);
  bool resumesWhilePaused;
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

Routine NextFrame(bool* d) { return WaitThenMark(nullptr, d); }
Routine Scaled(bool* d) { return WaitThenMark(WaitForSeconds(0.05f), d); }
Routine Real(bool* d) { return WaitThenMark(WaitForSecondsRealtime(0.05f), d); }
Routine EndOfFrame(bool* d) { return WaitThenMark(WaitForEndOfFrame{}, d); }
Routine Fixed(bool* d) { return WaitThenMark(WaitForFixedUpdate{}, d); }

class WaitUnderPause : public SchedulerTest, public ::testing::WithParamInterface<WaitCase> {};

// With the time scale at 0, scaled seconds and fixed steps stand still; the rest goes on.
TEST_P(WaitUnderPause, ResumesOnlyWhenItsClockRuns) {
  bool done = false;
  engine.Time().SetTimeScale(0);
  host.StartCoroutine(GetParam().make(&done));
  EXPECT_FALSE(done);
  // Ten frames make 0.2 s of real time, four times the 0.05 s waits.
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);
  EXPECT_EQ(done, GetParam().resumesWhilePaused);
  engine.Time().SetTimeScale(1);
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);
  EXPECT_TRUE(done);
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitUnderPause,
                         ::testing::Values(WaitCase{"NextFrame", NextFrame, true},
                                           WaitCase{"Scaled", Scaled, false},
                                           WaitCase{"Real", Real, true},
                                           WaitCase{"EndOfFrame", EndOfFrame, true},
                                           WaitCase{"Fixed", Fixed, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, ScaledWaitResumesInTheFirstFrameItHasPassed) {
  bool done = false;
  host.StartCoroutine(WaitThenMark(WaitForSeconds(0.05f), &done));
  // Two frames reach 0.04 s, short of 0.05; the third reaches 0.06.
  engine.Step(0.02f);
  engine.Step(0.02f);
  EXPECT_FALSE(done);
  engine.Step(0.02f);
  EXPECT_TRUE(done);
}

TEST_F(SchedulerTest, DeactivationStopsForGoodAndReactivationDoesNotResume) {
  int steps = 0;
  host.StartCoroutine(CountFrames(&steps));
  object.SetActive(false);
  object.SetActive(true);
  engine.Step(0.01f);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(SchedulerTest, StopOneStopAllAndDestroy) {
  int a = 0, b = 0, c = 0;
  RoutineHandle first = host.StartCoroutine(CountFrames(&a));
  host.StartCoroutine(CountFrames(&b));
  // Stopped before any frame, so a keeps the 1 from its start while b goes on to 2.
  host.StopCoroutine(first);
  EXPECT_FALSE(engine.Routines().IsRunning(first));
  engine.Step(0.01f);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  host.StopAllCoroutines();
  engine.Step(0.01f);
  EXPECT_EQ(b, 2);

  host.StartCoroutine(CountFrames(&c));
  engine.Destroy(object);
  engine.Step(0.01f);  // still alive this frame: one more step
  engine.Step(0.01f);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

// The stop comes from inside the running body, so the code after it still runs; the third
// increment must not.
Routine StopsItself(Component* host, int* steps) {
  ++*steps;
  host->StopAllCoroutines();
  ++*steps;  // runs on to its next wait, then ends
  co_yield nullptr;
  ++*steps;
}

TEST_F(SchedulerTest, RoutineStoppingItselfEndsAtItsNextWait) {
  int steps = 0;
  host.StartCoroutine(StopsItself(&host, &steps));
  engine.Step(0.01f);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

// The first wait moves the throw out of StartCoroutine and into a frame.
Routine Throws() {
  co_yield nullptr;
  throw std::runtime_error("bad step");
}

TEST_F(SchedulerTest, ExceptionEndsTheRoutineAndIsLoggedWithTheObject) {
  std::vector<std::string> lines;
  const int sink = Log::AddSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
  host.StartCoroutine(Throws());
  engine.Step(0.01f);
  // The sink writes to a local, so it is removed before that local goes away.
  Log::RemoveSink(sink);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Exception in a routine of Host: bad step");
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(SchedulerTest, StartOnInactiveHostIsRefused) {
  object.SetActive(false);
  int steps = 0;
  EXPECT_FALSE(host.StartCoroutine(CountFrames(&steps)));
  EXPECT_EQ(steps, 0);
}

TEST(RoutineTest, RewindIsRefused) {
  auto make = []() -> Routine { co_return; };
  Routine r = make();
  EXPECT_THROW(r.Reset(), std::logic_error);
}

}  // namespace
}  // namespace rs
