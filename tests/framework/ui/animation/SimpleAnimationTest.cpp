/*
 * Checks the move, scale and rotate animations frame by frame, against values that are exact
 * because a frame lasts a quarter second. A start applies the first step at once, so each recorded
 * list holds one value from before any frame has passed. The move cases come from a table covering
 * direction, delay, hiding, duration and the choice between real and scaled time. Separate tests
 * cover restarts, inactive objects, curves and spins. An element's position, scale or angles are
 * set before the component is added where the test relies on the component taking them as its
 * initial state.
 */
#include "framework/ui/animation/SimpleAnimation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/core/Transform.h"
#include "tests/framework/ui/animation/AnimationTestScene.h"

namespace rs::animtest {
namespace {

// One row of the move table. The length of `x` also sets how many frames the test steps, so adding
// a value lengthens the run by a frame.
struct MoveCase {
  const char* name;
  bool reverse;
  bool moveToInitPos;
  float delay;
  bool hide;
  float animTime;
  bool realTime;
  float timeScale;
  std::vector<float> x;  // x after the start, then after each frame
  int endFrame;          // frame in which the end action runs (0: at the start, -1: never)
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class SimpleMoveTest : public testing::TestWithParam<MoveCase> {};

TEST_P(SimpleMoveTest, FollowsItsFramesAndEndsOnce) {
  const MoveCase& c = GetParam();
  AnimationScene scene;
  scene.engine.Time().SetTimeScale(c.timeScale);
  // The position must be set before the component is added, since the component takes its initial
  // position when it is created. All expected x values are measured from this 10.
  RectTransform& element = scene.Element("E", {.anchoredPosition = {10, 20}});
  auto& move = element.GetGameObject().AddComponent<SimpleMoveAnimation>();
  move.DeltaPos = {100, 0};
  move.MoveToInitPos = c.moveToInitPos;
  move.DelayTime = c.delay;
  move.HideUntilDelay = c.hide;
  move.AnimTime = c.animTime;
  move.UseRealTime = c.realTime;
  int ends = 0;
  int endFrame = -1;
  int frame = 0;  // reads so far: during frame k it is k, during the start 0
  // The first entry of `x` is read before any step, so six entries mean five frames.
  const int frames = static_cast<int>(c.x.size()) - 1;
  const auto xs = scene.Record<float>(
      [&] {
        // The action stores the counter as it stands while the action runs, which tells an end
        // inside the start (0) from an end in the first step (1).
        move.StartAnimation(c.reverse, [&] {
          ++ends;
          endFrame = frame;
        });
      },
      [&] {
        // The read after the start already raises this to 1, so the first step runs with 1. In
        // "Forward" the fourth step ends the run and stores 4.
        ++frame;
        // DeltaPos has no y part, so y has to keep its 20 throughout, also on the jump to the
        // start position.
        EXPECT_EQ(element.AnchoredPosition().y, 20) << frame;
        return element.AnchoredPosition().x;
      },
      frames);
  EXPECT_EQ(xs, c.x);
  EXPECT_EQ(endFrame, c.endFrame);
  // Counting the calls catches an action that runs twice in one frame, which `endFrame` alone
  // would not show.
  EXPECT_EQ(ends, c.endFrame < 0 ? 0 : 1);
  EXPECT_EQ(move.Animating(), c.endFrame < 0);
  // A forward move hides the object during its delay and leaves it hidden.
  const bool hidden = c.hide && c.delay != 0 && !c.reverse;
  // Hiding is done with a zero scale, so the position can still be read and checked during the
  // delay.
  EXPECT_EQ(element.LocalScale(), hidden ? Vector3(0) : Vector3(1));
}

// With a delta of 100 over 1 s, a frame adds 25: 10, 35, 60, 85, 110. Moving to the initial
// position starts at 10 - 100 = -90 and ends at 10. With a delay of 0.5 s, the frame that ends the
// delay shows progress 0, so x reads 10 three times before 60. A surplus last value shows that the
// element stays put after the end. The case names become part of the test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Frames, SimpleMoveTest,
    testing::Values(
        MoveCase{"Forward", false, false, 0, false, 1, false, 1, {10, 35, 60, 85, 110, 110}, 4},
        MoveCase{"ToInitPos", false, true, 0, false, 1, false, 1, {-90, -65, -40, -15, 10, 10}, 4},
        MoveCase{"ReversedToInitPos",
                 true,
                 true,
                 0,
                 false,
                 1,
                 false,
                 1,
                 {10, -15, -40, -65, -90, -90},
                 4},
        MoveCase{"DelayHidesUntilItEnds",
                 false,
                 false,
                 0.5f,
                 true,
                 0.5f,
                 false,
                 1,
                 {10, 10, 10, 60, 110, 110},
                 4},
        MoveCase{"ReversedDelayDoesNotHide",
                 true,
                 false,
                 0.5f,
                 true,
                 0.5f,
                 false,
                 1,
                 {110, 110, 110, 60, 10, 10},
                 4},
        MoveCase{"ZeroDurationEndsAtOnce", false, false, 0, false, 0, false, 1, {110, 110}, 0},
        MoveCase{
            "ZeroDurationAfterDelay", false, false, 0.25f, false, 0, false, 1, {10, 110, 110}, 1},
        MoveCase{
            "PausedScaledTimeStands", false, false, 0, false, 1, false, 0, {10, 10, 10, 10}, -1},
        MoveCase{"PausedRealTimeRuns", false, false, 0, false, 0.5f, true, 0, {10, 60, 110}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a RectTransform the move writes the local position from a two-component vector, so the
// object's z of 3 is lost.
TEST(SimpleMoveAnimation, MovesAnObjectWithoutElementInLocalSpaceWithZeroZ) {
  AnimationScene scene;
  GameObject& object = scene.engine.CreateObject("Plain");
  object.GetTransform().SetLocalPosition({1, 2, 3});
  auto& move = object.AddComponent<SimpleMoveAnimation>();
  EXPECT_EQ(move.InitPos(), Vector2(1, 2));
  move.DeltaPos = {4, 0};
  move.AnimTime = 0.5f;
  move.StartAnimation();
  // The start itself writes the position, so z is already 0 before a frame has passed. From here x
  // gains 4 * 0.25 / 0.5 = 2 per frame.
  EXPECT_EQ(object.GetTransform().LocalPosition(), Vector3(1, 2, 0));
  scene.Frames(1);
  EXPECT_EQ(object.GetTransform().LocalPosition(), Vector3(3, 2, 0));
  scene.Frames(1);
  EXPECT_EQ(object.GetTransform().LocalPosition(), Vector3(5, 2, 0));
}

TEST(SimpleMoveAnimation, ARestartReplacesTheRunWithoutItsEndAction) {
  AnimationScene scene;
  auto& move = scene.Element("E").GetGameObject().AddComponent<SimpleMoveAnimation>();
  move.DeltaPos = {100, 0};
  move.AnimTime = 0.5f;
  std::vector<int> ended;
  move.StartAnimation(false, [&] { ended.push_back(1); });
  // Half of the first run has passed, so it is still under way when the second start replaces it.
  scene.Frames(1);
  move.StartAnimation(false, [&] { ended.push_back(2); });
  // One second would be enough for both runs to finish, so the missing 1 shows that the first
  // action was dropped and not merely late.
  scene.Frames(4);
  EXPECT_EQ(ended, std::vector<int>{2});
}

TEST(SimpleMoveAnimation, AStartOnAHiddenObjectIsIgnored) {
  AnimationScene scene;
  RectTransform& parent = scene.Element("Parent");
  RectTransform& element = scene.Element("E", {}, &parent);
  auto& move = element.GetGameObject().AddComponent<SimpleMoveAnimation>();
  move.DeltaPos = {100, 0};
  // The element's own active flag is untouched. The inactive parent alone is enough for the start
  // to be ignored.
  parent.GetGameObject().SetActive(false);
  bool ended = false;
  move.StartAnimation(false, [&] { ended = true; });
  scene.Frames(2);
  EXPECT_FALSE(ended);
  EXPECT_FALSE(move.Animating());
  EXPECT_EQ(element.AnchoredPosition(), Vector2(0, 0));
}

TEST(SimpleMoveAnimation, SwitchingOffStopsTheRunAndOnRestartsItWhenAuthored) {
  AnimationScene scene;
  RectTransform& element = scene.Element("E");
  GameObject& object = element.GetGameObject();
  auto& move = object.AddComponent<SimpleMoveAnimation>();
  move.DeltaPos = {100, 0};
  move.AnimTime = 1;
  // Set after the component was created and enabled, so it does not start this first run. It
  // matters when the object is switched on again below.
  move.AnimateOnEnable = true;
  move.StartAnimation();
  scene.Frames(1);
  object.SetActive(false);
  scene.Frames(4);
  // Switching off halts the run at 25 but does not clear the flag, so Animating() alone does not
  // tell whether the object is really moving.
  EXPECT_TRUE(move.Animating());
  EXPECT_EQ(element.AnchoredPosition().x, 25);
  // The run begins again from 0 instead of going on from 25, and then needs its full four frames.
  object.SetActive(true);
  EXPECT_EQ(element.AnchoredPosition().x, 0);
  scene.Frames(4);
  EXPECT_EQ(element.AnchoredPosition().x, 100);
  EXPECT_FALSE(move.Animating());
}

TEST(SimpleScaleAnimation, AReversedCurvedRunMirrorsTheForwardRunFrameByFrame) {
  AnimationScene scene;
  auto& scale = scene.Element("E").GetGameObject().AddComponent<SimpleScaleAnimation>();
  scale.DeltaScale = {1, 2, 0};
  scale.AnimTime = 1;
  scale.AnimCurve = AnimationCurve({{0, 0, 0, 0}, {1, 1, 2, 2}});  // ease-in
  Transform& t = scale.GetTransform();
  const auto read = [&] { return t.LocalScale().x; };
  // Four frames complete the forward run, so the reversed one starts from a finished state.
  const auto forward = scene.Record<float>([&] { scale.StartAnimation(false); }, read, 4);
  const auto reversed = scene.Record<float>([&] { scale.StartAnimation(true); }, read, 4);
  // The loop indexes both lists by the size of the first, so a mismatch must stop the test here.
  ASSERT_EQ(forward.size(), reversed.size());
  for (size_t i = 0; i < forward.size(); ++i)
    EXPECT_NEAR(reversed[i], forward[forward.size() - 1 - i], 1e-5f) << i;
  // DeltaScale.x is 1, so a linear run would gain exactly 0.25 in its first frame.
  EXPECT_LT(forward[1] - forward[0], 0.25f);  // eases in: a slow start
}

TEST(SimpleScaleAnimation, ADelayedHiddenRunShowsTheStartScaleWhenTheDelayEnds) {
  AnimationScene scene;
  auto& scale = scene.Element("E").GetGameObject().AddComponent<SimpleScaleAnimation>();
  scale.DeltaScale = {1, 1, 1};
  scale.ScaleToInitScale = true;  // from 1 up to the scale set below
  scale.DelayTime = 0.5f;
  scale.HideUntilDelay = true;
  scale.AnimTime = 0.5f;
  // This scale becomes the end of the run, and the start is 2 - 1 = 1.
  scale.SetInitScale({2, 2, 2});
  Transform& t = scale.GetTransform();
  const auto xs =
      scene.Record<float>([&] { scale.StartAnimation(); }, [&] { return t.LocalScale().x; }, 5);
  // Zero while hidden, then the start scale 1 in the frame that ends the 0.5 s delay, then 0.5
  // more per frame up to 2.
  EXPECT_EQ(xs, (std::vector<float>{0, 0, 1, 1.5f, 2, 2}));
}

// The speed is in degrees per second, so 40 turns the object by 10 in a quarter-second frame. The
// turn made by the start plus ten frames gives 110.
TEST(SimpleRotateAnimation, ASpinWithoutDurationNeverEnds) {
  AnimationScene scene;
  auto& spin = scene.Element("E").GetGameObject().AddComponent<SimpleRotateAnimation>();
  spin.RotateSpeeds = {0, 0, 40};
  bool ended = false;
  scene.engine.Step(kFrame);  // the first step already turns by the frame time
  spin.StartAnimation(false, [&] { ended = true; });
  EXPECT_NEAR(spin.GetTransform().LocalEulerAngles().z, 10, 1e-3f);
  scene.Frames(10);
  EXPECT_NEAR(spin.GetTransform().LocalEulerAngles().z, 110, 1e-2f);
  EXPECT_FALSE(ended);
  EXPECT_TRUE(spin.Animating());
}

TEST(SimpleRotateAnimation, ATimedSpinEndsWithoutAFinalAngle) {
  AnimationScene scene;
  auto& spin = scene.Element("E").GetGameObject().AddComponent<SimpleRotateAnimation>();
  // The second argument holds the speeds, again 40 degrees per second and so 10 per frame.
  spin.Init({0, 0, 0}, {0, 0, 40});
  spin.AnimTime = 0.5f;
  int ends = 0;
  scene.engine.Step(kFrame);
  spin.StartAnimation(false, [&] { ++ends; });
  // The run ends in the second frame. The third shows that neither another turn nor a second end
  // follows.
  scene.Frames(3);
  // Steps at progress 0 and 0.25 turn; the resume at 0.5 ends without turning.
  EXPECT_NEAR(spin.GetTransform().LocalEulerAngles().z, 20, 1e-3f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(spin.Animating());
}

TEST(SimpleRotateAnimation, EveryTurnStartsFromTheCreationAngles) {
  AnimationScene scene;
  RectTransform& element = scene.Element("E");
  element.SetLocalEulerAngles({0, 0, 10});
  auto& rotate = element.GetGameObject().AddComponent<SimpleRotateAnimation>();
  rotate.AnimTime = 1;
  // The vector is the angle to end at, not an amount to add: the element starts at 10 and stops at
  // 90, not at 100.
  rotate.StartAnimation(Vector3(0, 0, 90));
  scene.Frames(4);
  EXPECT_NEAR(element.LocalEulerAngles().z, 90, 1e-3f);
  // The second turn jumps back to 10 although the first left the element at 90. It then covers 50
  // - 10 = 40 degrees in four steps of 10.
  const auto zs = scene.Record<float>([&] { rotate.StartAnimation(Vector3(0, 0, 50)); },
                                      [&] { return element.LocalEulerAngles().z; }, 4);
  const std::vector<float> expected{10, 20, 30, 40, 50};
  for (size_t i = 0; i < zs.size(); ++i) EXPECT_NEAR(zs[i], expected[i], 1e-3f) << i;
}

TEST(SimpleRotateAnimation, ADelayedTurnHidesAndRestoresTheScale) {
  AnimationScene scene;
  RectTransform& element = scene.Element("E");
  // Set before the component is added, so that 3 is the scale to bring back. A scale of 1 could
  // not tell restoring from resetting.
  element.SetLocalScale({3, 3, 3});
  auto& rotate = element.GetGameObject().AddComponent<SimpleRotateAnimation>();
  rotate.DelayTime = 0.25f;
  rotate.HideUntilDelay = true;
  rotate.StartAnimation(Vector3(0, 0, 30));
  EXPECT_EQ(element.LocalScale(), Vector3(0));
  scene.Frames(1);
  // The turn puts the scale back when the delay ends, unlike the move, which leaves the object
  // hidden. AnimTime is left unset, and the final angle is reached in this same frame.
  EXPECT_EQ(element.LocalScale(), Vector3(3));
  EXPECT_NEAR(element.LocalEulerAngles().z, 30, 1e-3f);
}

}  // namespace
}  // namespace rs::animtest
