/*
 * Checks the UI move, scale and rotate animations together with the component that plays others in
 * reverse. A start takes a direction, a flag for beginning from the current state and an end
 * action, and it applies the first value before any frame passes. Tests then step quarter-second
 * frames and compare positions, scales or angles with worked values. The settings are plain fields
 * written after the component is added, while the initial state is taken from the element or set
 * through a call. An object without a RectTransform cannot be animated, and its start is refused.
 */
#include "framework/ui/animation/UIAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "tests/framework/ui/animation/AnimationTestScene.h"

namespace rs::animtest {
namespace {

// One row of the move table. `y` also sets the number of frames to step, one fewer than its
// entries, so a single entry tests the start alone.
struct UIMoveCase {
  const char* name;
  bool reverse;
  bool fromCurState;
  float delay;
  float animTime;
  bool realTime;
  float timeScale;
  std::vector<float> y;  // y after the start, then after each frame
  bool ends;
};
void PrintTo(const UIMoveCase& c, std::ostream* os) { *os << c.name; }

/// Euler angles read back from a rotation may come out a turn apart.
void ExpectAngle(float actual, float expected) {
  // The remainder brings the difference into -180 to 180, so a whole turn counts as 0. For
  // example, -172.5 read back for 187.5 differs by -360 and passes.
  EXPECT_NEAR(std::remainder(actual - expected, 360.0f), 0, 1e-3f) << actual;
}

class UIMoveTest : public testing::TestWithParam<UIMoveCase> {};

// InitPos (0, 0), moveToInitPos, deltaPos (0, -200): forward from 200 down to 0.
TEST_P(UIMoveTest, FollowsItsFrames) {
  const UIMoveCase& c = GetParam();
  AnimationScene scene;
  scene.engine.Time().SetTimeScale(c.timeScale);
  RectTransform& element = scene.Element("E");
  auto& move = element.GetGameObject().AddComponent<UIMoveAnimation>();
  move.moveToInitPos = true;
  move.deltaPos = {0, -200};
  move.delayTime = c.delay;
  // On in all cases, so the delay and the direction alone decide whether the element is hidden.
  move.hideUntilDelay = true;
  move.animTime = c.animTime;
  move.useRealTime = c.realTime;
  // Moved after the component was added, so the initial position stays (0, 0). Only the cases that
  // start from the current state should be affected by this 100.
  element.SetAnchoredPosition({0, 100});  // halfway, for the start from the current state
  int ends = 0;
  const auto ys = scene.Record<float>(
      [&] { move.StartAnimation(c.reverse, c.fromCurState, [&] { ++ends; }); },
      [&] { return element.AnchoredPosition().y; }, static_cast<int>(c.y.size()) - 1);
  EXPECT_EQ(ys, c.y);
  EXPECT_EQ(ends, c.ends ? 1 : 0);
  EXPECT_EQ(move.animating, !c.ends);
  // A forward move does not bring the scale back when its delay ends, so the element is still at
  // zero scale after the run. A reversed move does not hide it.
  const bool hidden = c.delay != 0 && !c.reverse;
  EXPECT_EQ(element.LocalScale(), hidden ? Vector3(0) : Vector3(1));
}

// Forward runs start at 0 - (-200) = 200 and lose 50 per frame when the duration is 1 s. From the
// current state the same 50 per frame leads from 100 to -50, and the last frame sets 0 instead of
// -100. In a delayed run the start position is already set during the delay, and the frame that
// ends the delay shows it once more. With scaled time paused the run stands at 200, while real
// time carries it on.
INSTANTIATE_TEST_SUITE_P(
    Frames, UIMoveTest,
    testing::Values(
        UIMoveCase{"Forward", false, false, 0, 1, true, 1, {200, 150, 100, 50, 0, 0}, true},
        UIMoveCase{"Reversed", true, false, 0, 1, true, 1, {0, 50, 100, 150, 200, 200}, true},
        // The full delta from halfway, then a jump to the end.
        UIMoveCase{"FromCurrentState", false, true, 0, 1, true, 1, {100, 50, 0, -50, 0}, true},
        UIMoveCase{"DelayHides", false, false, 0.5f, 0.5f, false, 1, {200, 200, 200, 100, 0}, true},
        UIMoveCase{
            "ReversedDelayShows", true, false, 0.5f, 0.5f, false, 1, {0, 0, 0, 100, 200}, true},
        UIMoveCase{"ZeroDuration", false, false, 0, 0, true, 1, {0}, true},
        UIMoveCase{"PausedScaled", false, false, 0, 1, false, 0, {200, 200, 200}, false},
        UIMoveCase{"PausedReal", false, false, 0, 0.5f, true, 0, {200, 100, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UIMoveAnimation, TheReverserRunsItBackAndStopRestartsItForward) {
  AnimationScene scene;
  RectTransform& element = scene.Element("E");
  auto& move = element.GetGameObject().AddComponent<UIMoveAnimation>();
  move.moveToInitPos = true;
  move.deltaPos = {0, -200};
  move.animTime = 0.5f;
  // The first run below is started by the reverser. This flag is what makes StopAnimation start a
  // forward run when it switches the object on again.
  move.animateOnEnable = true;
  auto& reverser = scene.Element("R").GetGameObject().AddComponent<UIAnimationReverser>();
  // The empty handle comes first on purpose: the reverser has to skip it and still reach the move
  // after it.
  reverser.animations = {Handle<UIAnimation>(), Handle<UIAnimation>(move)};
  reverser.StartAnimation();
  EXPECT_EQ(element.AnchoredPosition(), Vector2(0, 0));
  scene.Frames(2);
  EXPECT_EQ(element.AnchoredPosition(), Vector2(0, 200));
  reverser.StopAnimation();  // off and on: a forward run from the start
  // The reversed run ended where a forward run begins, so the position does not show the restart.
  // The `animating` check does.
  EXPECT_EQ(element.AnchoredPosition(), Vector2(0, 200));
  EXPECT_TRUE(move.animating);
  scene.Frames(2);
  EXPECT_EQ(element.AnchoredPosition(), Vector2(0, 0));
  EXPECT_TRUE(move.CheckInitState());
}

TEST(UIMoveAnimation, SetMoveDirectionSignsOnlyX) {
  AnimationScene scene;
  auto& move = scene.Element("E").GetGameObject().AddComponent<UIMoveAnimation>();
  move.deltaPos = {-50, 10};
  move.SetMoveDirection(false);
  // An x that is already negative stays as it is, so passing false does not flip the sign. In both
  // calls y keeps its 10.
  EXPECT_EQ(move.deltaPos, Vector2(-50, 10));
  move.SetMoveDirection(true);
  EXPECT_EQ(move.deltaPos, Vector2(50, 10));
}

TEST(UIMoveAnimation, TheTwoCurveMoveEasesTheNamedAxisWithItsCurve) {
  AnimationScene scene;
  RectTransform& element = scene.Element("E", {.anchoredPosition = {0, 0}});
  // The component is created while the element has zero scale, so the scale to show has to be
  // given through SetInitScale.
  element.SetLocalScale({0, 0, 0});
  auto& move = element.GetGameObject().AddComponent<UIMoveAnimation>();
  move.SetInitScale({1, 1, 1});
  move.deltaPos = {100, 100};
  move.animTime = 1;
  move.delayTime = 0.25f;
  const AnimationCurve half = AnimationCurve::Constant(0, 1, 0.5f);
  // The flag names x as the axis for the extra curve, and y keeps the animation's own curve.
  move.StartAnimationWithAdditionalCurve(true, half);
  EXPECT_EQ(element.LocalScale(), Vector3(0));  // no hiding, but not shown before the delay
  // The first frame uses up the 0.25 s delay and shows the element at progress 0. The second
  // reaches progress 0.25, where the flat curve gives x = 100 * 0.5 and y is 100 * 0.25.
  scene.Frames(2);
  EXPECT_EQ(element.LocalScale(), Vector3(1));
  EXPECT_EQ(element.AnchoredPosition(), Vector2(50, 25));  // x on the flat curve, y linear
  scene.Frames(4);
  // The flat curve would hold x at 50. The end sets the full delta on both axes regardless of the
  // curve.
  EXPECT_EQ(element.AnchoredPosition(), Vector2(100, 100));
}

TEST(UIScaleAnimation, ADelayedHiddenRunShowsInitScaleBeforeTheFirstStep) {
  AnimationScene scene;
  auto& scale = scene.Element("E").GetGameObject().AddComponent<UIScaleAnimation>();
  scale.deltaScale = {1, 1, 1};
  scale.delayTime = 0.5f;
  scale.hideUntilDelay = true;
  scale.animTime = 0.5f;
  RectTransform& element = *scale.rectTrans;
  const auto xs = scene.Record<float>([&] { scale.StartAnimation(); },
                                      [&] { return element.LocalScale().x; }, 4);
  // Hidden at the start and in the first frame. The second frame ends the delay and shows the
  // initial scale 1, and then 0.5 is added per frame up to 1 + 1 = 2.
  EXPECT_EQ(xs, (std::vector<float>{0, 0, 1, 1.5f, 2}));
}

TEST(UIScaleAnimation, AReversedCurvedRunMirrorsTheForwardRun) {
  AnimationScene scene;
  auto& scale = scene.Element("E").GetGameObject().AddComponent<UIScaleAnimation>();
  scale.deltaScale = {1, 1, 1};
  scale.animTime = 1;
  *scale.animCurve = AnimationCurve({{0, 0, 0, 0}, {1, 1, 2, 2}});
  const auto read = [&] { return scale.rectTrans->LocalScale().y; };
  const auto forward = scene.Record<float>([&] { scale.StartAnimation(false); }, read, 4);
  const auto reversed = scene.Record<float>([&] { scale.StartAnimation(true); }, read, 4);
  // Index i of the reversed run is compared with the same distance from the end of the forward
  // run, so a curve that is merely restarted instead of read backwards fails.
  for (size_t i = 0; i < forward.size(); ++i)
    EXPECT_NEAR(reversed[i], forward[forward.size() - 1 - i], 1e-5f) << i;
}

TEST(UIScaleAnimation, InfoCarriesTheSettingsAndSharesTheCurve) {
  AnimationScene scene;
  auto& a = scene.Element("A").GetGameObject().AddComponent<UIScaleAnimation>();
  auto& b = scene.Element("B").GetGameObject().AddComponent<UIScaleAnimation>();
  a.useRealTime = false;
  a.delayTime = 1;
  a.animTime = 2;
  a.scaleToInitScale = true;
  a.deltaScale = {3, 4, 5};
  b.SetInfo(a.GetInfo());
  EXPECT_FALSE(b.useRealTime);
  EXPECT_EQ(b.delayTime, 1);
  EXPECT_EQ(b.animTime, 2);
  EXPECT_TRUE(b.scaleToInitScale);
  EXPECT_EQ(b.deltaScale, Vector3(3, 4, 5));
  // The plain settings are copied, but the curve is the same object in both components. A key
  // added through one therefore shows up in the other, and editing a curve after SetInfo changes
  // both animations.
  a.animCurve->AddKey({0, 1, 0, 0});
  EXPECT_EQ(b.animCurve->Length(), 1);
  // A record without a curve scales linearly.
  UIScaleAnimationInfo bare = a.GetInfo();
  bare.animCurve = nullptr;
  bare.delayTime = 0;
  bare.scaleToInitScale = false;
  b.SetInfo(bare);
  // Set after SetInfo, which has just written the record's duration of 2 into this field.
  b.animTime = 1;
  b.StartAnimation();
  scene.Frames(2);
  // Half of the 1 s run has passed, so the scale is 1 plus half of (3, 4, 5).
  EXPECT_EQ(b.rectTrans->LocalScale(), Vector3(2.5f, 3, 3.5f));
}

TEST(UIRotateAnimation, ATimedSpinEndsAtSpeedTimesDuration) {
  AnimationScene scene;
  RectTransform& element = scene.Element("E");
  element.SetLocalEulerAngles({0, 0, 30});
  auto& spin = element.GetGameObject().AddComponent<UIRotateAnimation>();
  spin.rotateSpeed = 90;
  spin.animTime = 2;
  int ends = 0;
  spin.StartAnimation(false, false, [&] { ++ends; });
  // A frame turns the element by 90 * 0.25 = 22.5 degrees, so seven frames lead from 30 to 187.5
  // with the run still open.
  scene.Frames(7);
  EXPECT_EQ(ends, 0);
  ExpectAngle(element.LocalEulerAngles().z, 30 + 7 * 22.5f);
  scene.Frames(1);
  EXPECT_EQ(ends, 1);
  // The end sets the angle to 90 * 2 = 180, leaving out the 30 the element started with. Going on
  // from there would have given 210.
  ExpectAngle(element.LocalEulerAngles().z, 180);
  EXPECT_FALSE(spin.animating);
}

TEST(UIRotateAnimation, TurnsOnRealTimeWhileScaledProgressStands) {
  AnimationScene scene;
  scene.engine.Time().SetTimeScale(0);
  auto& spin = scene.Element("E").GetGameObject().AddComponent<UIRotateAnimation>();
  spin.rotateSpeed = 40;
  spin.animTime = 0.5f;
  spin.useRealTime = false;
  bool ended = false;
  spin.StartAnimation(false, false, [&] { ended = true; });
  // 2.5 s of real time turn the element by 40 * 2.5 = 100 degrees. That is five times the
  // duration, but scaled progress stays at 0, so the end is not reached.
  scene.Frames(10);
  EXPECT_NEAR(spin.rectTrans->LocalEulerAngles().z, 100, 1e-2f);
  EXPECT_FALSE(ended);
  EXPECT_FALSE(spin.CheckInitState());
}

// The end action is dropped along with the refused start, so a caller waiting for it would wait
// forever.
TEST(UIAnimation, AnObjectWithoutElementNeverStarts) {
  AnimationScene scene;
  auto& move = scene.engine.CreateObject("Plain").AddComponent<UIMoveAnimation>();
  bool ended = false;
  move.StartAnimation(false, false, [&] { ended = true; });
  scene.Frames(1);
  EXPECT_FALSE(ended);
  EXPECT_FALSE(move.animating);
  EXPECT_FALSE(move.CheckInitState());
}

}  // namespace
}  // namespace rs::animtest
