#include "platform/backends/sdl/RenderScale.h"

#include <gtest/gtest.h>

#include <vector>

namespace rs {
namespace {

using Controller = RenderScaleController;
constexpr double kBudget = Controller::kSixtyHzBudgetMs;

/// A frame whose cost is `fixedMs` whatever the scale plus `pixelMs` at full scale, shrinking
/// with the pixels drawn.
struct Scene {
  double fixedMs;
  double pixelMs;
  double Cost(float scale) const { return fixedMs + pixelMs * scale * scale; }
};

/// Plays `frames` frames of `scene`, returning the scale of each.
std::vector<float> Play(Controller& controller, Scene scene, int frames) {
  std::vector<float> scales;
  for (int i = 0; i < frames; ++i) {
    scales.push_back(controller.Scale());
    controller.AddFrame(scene.Cost(controller.Scale()));
  }
  return scales;
}

int Changes(const std::vector<float>& scales) {
  int changes = 0;
  for (size_t i = 1; i < scales.size(); ++i) changes += scales[i] != scales[i - 1];
  return changes;
}

TEST(RenderScaleControllerTest, AFixedScaleKeepsToItsRangeAndIgnoresTheFrames) {
  EXPECT_FLOAT_EQ(Controller::Fixed(0.73f).Scale(), 0.73f);
  EXPECT_FLOAT_EQ(Controller::Fixed(0.1f).Scale(), Controller::kMinScale);
  EXPECT_FLOAT_EQ(Controller::Fixed(3).Scale(), Controller::kMaxScale);
  Controller fixed = Controller::Fixed(0.8f);
  EXPECT_FALSE(fixed.IsAutomatic());
  Play(fixed, {100, 0}, 100);
  EXPECT_FLOAT_EQ(fixed.Scale(), 0.8f);
}

TEST(RenderScaleControllerTest, FramesWithinTheBudgetStayAtFullScale) {
  Controller controller = Controller::Automatic();
  EXPECT_TRUE(controller.IsAutomatic());
  EXPECT_FLOAT_EQ(controller.Scale(), 1);
  Play(controller, {2, 12}, 500);  // 14 ms: under the budget, within the margin
  EXPECT_FLOAT_EQ(controller.Scale(), 1);
}

TEST(RenderScaleControllerTest, OneDearFrameLowersTheScaleAtTheEndOfItsChoiceByThePixelsItNeeds) {
  Controller controller = Controller::Automatic();
  for (int i = 0; i < Controller::kFramesPerChoice - 1; ++i) {
    controller.AddFrame(i == 2 ? 30 : 5);
    EXPECT_FLOAT_EQ(controller.Scale(), 1) << "not before the choice";
  }
  controller.AddFrame(5);
  // sqrt(0.7 x 16.7 / 30) = 0.62, down to its step.
  EXPECT_FLOAT_EQ(controller.Scale(), 0.6f);
}

TEST(RenderScaleControllerTest, ADropJustOverTheLineAimsBelowItAndNeverGoesUnderTheLeast) {
  Controller controller = Controller::Automatic();
  Play(controller, {0, 15.5}, Controller::kFramesPerChoice);  // just over the drop line
  // sqrt(0.7 x 16.7 / 15.5) = 0.87: the margin between the lines is kept.
  EXPECT_FLOAT_EQ(controller.Scale(), 0.85f);
  Play(controller, {200, 0}, 20 * Controller::kFramesPerChoice);
  EXPECT_FLOAT_EQ(controller.Scale(), Controller::kMinScale);
}

struct SettleCase {
  const char* name;
  Scene scene;
};
void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }

class SettleTest : public ::testing::TestWithParam<SettleCase> {};

// However the frame's cost splits between pixels and the rest, the scale settles where frames
// fit the budget, holds there without flicker, and is not lower than the budget needs.
TEST_P(SettleTest, SettlesOnAScaleThatFitsAndHoldsIt) {
  const Scene scene = GetParam().scene;
  Controller controller = Controller::Automatic();
  Play(controller, scene, 600);
  const std::vector<float> settled = Play(controller, scene, 2000);
  EXPECT_EQ(Changes(settled), 0);
  const float scale = controller.Scale();
  EXPECT_LE(scene.Cost(scale), Controller::kDropAbove * kBudget) << scale;
  if (scale < Controller::kMaxScale) {
    const float up = scale + Controller::kStep;
    EXPECT_GT(scene.Cost(up), Controller::kAimAt * kBudget * 0.7) << "needlessly low: " << scale;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SettleTest,
                         ::testing::Values(SettleCase{"AllPixels", {0, 40}},
                                           SettleCase{"HalfPixels", {6, 18}},
                                           SettleCase{"MostlyFixed", {9, 12}},
                                           SettleCase{"JustOverBudget", {1, 16}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderScaleControllerTest, AScaleCheaperAgainClimbsBackOneStepPerCalmStretch) {
  Controller controller = Controller::Automatic();
  Play(controller, {0, 60}, 200);
  ASSERT_FLOAT_EQ(controller.Scale(), Controller::kMinScale);
  const std::vector<float> scales = Play(controller, {1, 4}, 2000);
  EXPECT_FLOAT_EQ(controller.Scale(), 1);
  // Each step up waits for its calm choices.
  constexpr int kFramesPerStep = Controller::kFramesPerChoice * Controller::kCalmChoicesToRaise;
  int sinceChange = 0;
  for (size_t i = 1; i < scales.size(); ++i) {
    ++sinceChange;
    if (scales[i] == scales[i - 1]) continue;
    EXPECT_NEAR(scales[i] - scales[i - 1], Controller::kStep, 1e-4);
    EXPECT_GE(sinceChange, kFramesPerStep);
    sinceChange = 0;
  }
}

TEST(FrameStatsWindowTest, GivesTheMedianAndDearestOfEachWindowAndTheLastScale) {
  FrameStatsWindow window;
  for (int i = 0; i < FrameStatsWindow::kFrames - 1; ++i)
    EXPECT_FALSE(window.AddFrame(i < 30 ? 10 : 20, 0.9f));
  EXPECT_TRUE(window.AddFrame(50, 0.75f));
  EXPECT_EQ(window.Stats().frames, FrameStatsWindow::kFrames);
  EXPECT_DOUBLE_EQ(window.Stats().medianMs, 15);
  EXPECT_DOUBLE_EQ(window.Stats().maxMs, 50);
  EXPECT_FLOAT_EQ(window.Stats().renderScale, 0.75f);
  // The next window starts afresh.
  for (int i = 0; i < FrameStatsWindow::kFrames - 1; ++i) EXPECT_FALSE(window.AddFrame(4, 1));
  EXPECT_TRUE(window.AddFrame(4, 1));
  EXPECT_DOUBLE_EQ(window.Stats().maxMs, 4);
}

}  // namespace
}  // namespace rs
