/*
 * Checks fading and blinking on a CanvasGroup's alpha and counting on a Text. A fade runs in legs
 * between transparent and its opaque value, a blink switches alpha between 0 and 1, and a count
 * moves a whole number towards its target. The group or the text is added before the animation
 * that works on it. Recorded values start with the one applied by the start itself. The tests also
 * pin down which waits follow real time and which follow scaled time.
 */
#include "framework/ui/animation/UIFadeAnimation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tests/framework/ui/animation/AnimationTestScene.h"

namespace rs::animtest {
namespace {

// One row of the fade table. `alpha` also sets the number of frames, and `ends` is the expected
// number of calls to the end action.
struct FadeCase {
  const char* name;
  bool startFromTransparent;
  bool reverse;
  int repeatNum;
  std::vector<float> alpha;  // after the start, then after each frame
  int ends;
};
void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class FadeTest : public testing::TestWithParam<FadeCase> {};

// animTime 0.5 in frames of 0.25: a leg turns in the frame after it shows its end, and the
// time past the end carries into the next leg.
TEST_P(FadeTest, RunsItsLegs) {
  const FadeCase& c = GetParam();
  AnimationScene scene;
  GameObject& object = scene.Element("E").GetGameObject();
  auto& group = object.AddComponent<CanvasGroup>();
  // A value other than 1, so that the check below can see creation change it.
  group.SetAlpha(0.3f);
  auto& fade = object.AddComponent<UIFadeAnimation>();
  EXPECT_EQ(group.Alpha(), 1);  // made opaque at creation
  fade.animTime = 0.5f;
  // The opaque end of a leg is 0.8 here and not 1, so the cases show that this field is used.
  fade.fadeOutValue = 0.8f;
  fade.startFromTransparent = c.startFromTransparent;
  fade.repeatNum = c.repeatNum;
  int ends = 0;
  const auto alphas =
      scene.Record<float>([&] { fade.StartAnimation(c.reverse, false, [&] { ++ends; }); },
                          [&] { return group.Alpha(); }, static_cast<int>(c.alpha.size()) - 1);
  ASSERT_EQ(alphas.size(), c.alpha.size());
  for (size_t i = 0; i < alphas.size(); ++i) EXPECT_NEAR(alphas[i], c.alpha[i], 1e-5f) << i;
  EXPECT_EQ(ends, c.ends);
  EXPECT_TRUE(fade.animating);  // a fade leaves it set even when it ends
}

// In the first case 0.25 s gives 0.4 and 0.5 s gives 0. The next frame turns with 0.25 s left over
// and still shows 0, and the one after it is already at 0.5 s of the new leg. Later legs therefore
// skip 0.4. A repeatNum of 0 runs on without an end, 1 gives a single leg, and 2 gives in, out and
// in again.
INSTANTIATE_TEST_SUITE_P(
    Legs, FadeTest,
    testing::Values(FadeCase{"ForeverOutAndIn",
                             false,
                             false,
                             0,
                             {0.8f, 0.4f, 0, 0, 0.8f, 0.8f, 0, 0, 0.8f, 0.8f},
                             0},
                    FadeCase{"ReversedFadesIn", false, true, 0, {0, 0.4f, 0.8f, 0.8f, 0}, 0},
                    FadeCase{"OneLegIn", true, false, 1, {0, 0.4f, 0.8f, 0.8f, 0.8f, 0.8f}, 1},
                    FadeCase{"TwoLegsInOutIn",
                             true,
                             false,
                             2,
                             {0, 0.4f, 0.8f, 0.8f, 0, 0, 0.8f, 0.8f, 0.8f, 0.8f},
                             1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UIFadeAnimation, ARealTimeDelayPassesWhilePausedButTheFadeStands) {
  AnimationScene scene;
  scene.engine.Time().SetTimeScale(0);
  GameObject& object = scene.Element("E").GetGameObject();
  auto& group = object.AddComponent<CanvasGroup>();
  auto& fade = object.AddComponent<UIFadeAnimation>();
  fade.animTime = 0.5f;
  fade.delayTime = 0.5f;
  // Set after the component is added, because creation would overwrite it with 1.
  group.SetAlpha(0.6f);
  fade.StartAnimation(false, true);
  EXPECT_FLOAT_EQ(group.Alpha(), 0.6f);  // the current alpha shows during the delay
  scene.Frames(2);
  EXPECT_EQ(group.Alpha(), 1);  // the first step shows the start
  // Twice the fade's duration passes in real time, but with scaled time paused the fade does not
  // leave its first value.
  scene.Frames(4);
  EXPECT_EQ(group.Alpha(), 1);
}

// Unlike a move, which jumps to its end when it has no duration, a fade without one does not
// start. The alpha of 1 comes from creation.
TEST(UIFadeAnimation, WithoutADurationItIsRefused) {
  AnimationScene scene;
  GameObject& object = scene.Element("E").GetGameObject();
  auto& group = object.AddComponent<CanvasGroup>();
  auto& fade = object.AddComponent<UIFadeAnimation>();
  fade.StartAnimation();
  scene.Frames(2);
  EXPECT_FALSE(fade.animating);
  EXPECT_EQ(group.Alpha(), 1);
}

TEST(UIBlinkAnimation, SwitchesEveryInterval) {
  AnimationScene scene;
  GameObject& object = scene.Element("E").GetGameObject();
  auto& group = object.AddComponent<CanvasGroup>();
  auto& blink = object.AddComponent<UIBlinkAnimation>();
  blink.intervalTime = 0.5f;
  bool ended = false;
  const auto alphas =
      scene.Record<float>([&] { blink.StartAnimation(false, false, [&] { ended = true; }); },
                          [&] { return group.Alpha(); }, 8);
  // An interval of 0.5 s is two frames, so each value shows twice. The start itself already
  // switches to 0.
  EXPECT_EQ(alphas, (std::vector<float>{0, 0, 1, 1, 0, 0, 1, 1, 0}));
  EXPECT_FALSE(ended);
  EXPECT_TRUE(blink.animating);
}

TEST(UIBlinkAnimation, FromTheCurrentStateKeepsItForTheFirstInterval) {
  AnimationScene scene;
  GameObject& object = scene.Element("E").GetGameObject();
  auto& group = object.AddComponent<CanvasGroup>();
  auto& blink = object.AddComponent<UIBlinkAnimation>();
  blink.intervalTime = 0.5f;
  blink.delayTime = 0.25f;
  blink.useRealTime = false;
  group.SetAlpha(0.4f);
  const auto alphas = scene.Record<float>([&] { blink.StartAnimation(false, true); },
                                          [&] { return group.Alpha(); }, 5);
  // The current 0.4 is kept for the 0.25 s delay and the first 0.5 s interval, so the switch to 0
  // comes in the third frame.
  EXPECT_EQ(alphas, (std::vector<float>{0.4f, 0.4f, 0.4f, 0, 0, 1}));
}

class NumberTest : public testing::Test {
 protected:
  // The text is added before the number animation on the same object, since the animation writes
  // its numbers there.
  NumberTest() {
    GameObject& object = scene.Element("Label").GetGameObject();
    text = &object.AddComponent<Text>();
    number = &object.AddComponent<UINumberAnimation>();
  }
  /// The numbers shown after the start and after each frame of a quarter of `animTime`.
  std::vector<int> Count(int to, int frames) {
    // The count starts from the number shown last, so successive calls in one test build on each
    // other.
    number->StartAnimation(to);
    std::vector<int> shown{number->Number()};
    for (int i = 0; i < frames; ++i) {
      scene.engine.Step(0.0625f);
      shown.push_back(number->Number());
      // Without a prefix or suffix the label has to match the stored number in each frame.
      EXPECT_EQ(text->GetText(), std::to_string(number->Number()));
    }
    return shown;
  }
  AnimationScene scene;
  Text* text = nullptr;
  UINumberAnimation* number = nullptr;
};

TEST_F(NumberTest, CountsUpAndDownInWholeNumbersTowardsZero) {
  number->animTime = 0.25f;
  // The exact values are 2.5, 5, 7.5 and 10, cut to whole numbers. Below zero the cut goes up:
  // -0.75 shows 0 and -1.5 shows -1.
  EXPECT_EQ(Count(10, 5), (std::vector<int>{0, 2, 5, 7, 10, 10}));
  EXPECT_EQ(Count(0, 5), (std::vector<int>{10, 7, 5, 2, 0, 0}));
  EXPECT_EQ(Count(-3, 5), (std::vector<int>{0, 0, -1, -2, -3, -3}));
}

TEST_F(NumberTest, InitCancelsACountAndShowsThePrefixedNumberAtOnce) {
  number->StartAnimation(100);
  scene.engine.Step(0.05f);
  number->Init(5, "Kills: ");
  EXPECT_EQ(text->GetText(), "Kills: 5");
  // A count that was still running would move the number on towards 100 during this second.
  scene.Frames(4);
  EXPECT_EQ(number->Number(), 5);
  number->Init(7, "", "x");
  EXPECT_EQ(text->GetText(), "7x");
}

TEST_F(NumberTest, TheDelayRunsOnScaledTime) {
  number->delayTime = 0.25f;
  // Without a duration the target shows as soon as the delay is over, so the number tells directly
  // whether the delay has passed.
  number->animTime = 0;
  scene.engine.Time().SetTimeScale(0);
  number->StartAnimation(4);
  // Three frames are three times the delay in real time, yet the number stays at 0 because scaled
  // time is paused.
  scene.Frames(3);
  EXPECT_EQ(number->Number(), 0);
  scene.engine.Time().SetTimeScale(1);
  scene.Frames(1);
  EXPECT_EQ(number->Number(), 4);
}

}  // namespace
}  // namespace rs::animtest
