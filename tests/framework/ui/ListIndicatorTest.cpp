/*
 * Checks a row of dots that marks the selected entry of a list. The dots are either copied from a
 * template by Init or prepared in the scene and picked up from there. Show selects an index, Move
 * goes one step up or down and stops at the ends, and the tests read the result from the dots'
 * colours.
 */
#include "framework/ui/ListIndicator.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestScene.h"

namespace rs {
namespace {

constexpr Color kOn{1, 1, 0, 1};
constexpr Color kOff{0.2f, 0.2f, 0.2f, 1};

class ListIndicatorTest : public ::testing::Test {
 protected:
  /// An indicator whose dot template is its child "Dot"; with `prepared`, three dot images of
  /// which the last is inactive.
  ListIndicator& Indicator(bool prepared) {
    auto tree = ui.engine.CreateDetached("Dots");
    tree->UseTransform<RectTransform>();
    auto dot = ui.engine.CreateDetached("Dot");
    dot->UseTransform<RectTransform>();
    dot->AddComponent<Image>();
    GameObject& added = ui.engine.AddToScene(std::move(dot), &tree->GetTransform());
    if (prepared) {
      // Two copies and the original make three images; switching off the last leaves two active
      // ones, the number the prepared test expects.
      for (int i = 0; i < 2; ++i)
        ui.engine.AddToScene(ui.engine.CloneDetached(added, ""), &tree->GetTransform());
      tree->Children().back()->SetActive(false);
    }
    ListIndicator& indicator = tree->AddComponent<ListIndicator>();
    // These fields are set while the tree is detached, so they are in place when the indicator
    // wakes in AddToScene.
    indicator.UsePrepared = prepared;
    indicator.IndicatorObject = &added;
    indicator.selectedColor = kOn;
    indicator.deselectedColor = kOff;
    ui.engine.AddToScene(std::move(tree), ui.canvasRect);
    return indicator;
  }
  static std::vector<Color> Colours(const ListIndicator& indicator) {
    std::vector<Color> colours;
    for (const auto& dot : indicator.IndicatorImages()) colours.push_back(dot->GetColor());
    return colours;
  }

  uitest::UiScene ui;
  Engine::Scope scope{ui.engine};
};

TEST_F(ListIndicatorTest, InitMakesTheDotsAndMovesStopAtTheEndsWithoutRepainting) {
  ListIndicator& indicator = Indicator(false);
  indicator.Init(3);
  ASSERT_EQ(indicator.IndicatorImages().size(), 3u);
  // The template serves only as a pattern here and is hidden, while its copies are switched on.
  EXPECT_FALSE(indicator.IndicatorObject->ActiveSelf());
  for (const auto& dot : indicator.IndicatorImages())
    EXPECT_TRUE(dot->GetGameObject().ActiveSelf());
  indicator.Init(5);  // the dots exist: nothing more
  EXPECT_EQ(indicator.IndicatorImages().size(), 3u);

  indicator.Show(1);
  EXPECT_EQ(Colours(indicator), (std::vector<Color>{kOff, kOn, kOff}));
  indicator.Move(true);
  EXPECT_EQ(indicator.SelectedIndex(), 2);
  EXPECT_EQ(Colours(indicator), (std::vector<Color>{kOff, kOff, kOn}));
  indicator.IndicatorImages()[0]->SetColor(Color::White());  // a repaint would undo this
  // Index 2 is the last of three, so this move changes nothing. The white dot shows that the
  // colours were not even written again.
  indicator.Move(true);
  EXPECT_EQ(indicator.SelectedIndex(), 2);
  EXPECT_EQ(Colours(indicator), (std::vector<Color>{Color::White(), kOff, kOn}));
  indicator.Show(0);
  indicator.Move(false);
  EXPECT_EQ(indicator.SelectedIndex(), 0);
  // Move stops at the ends, but Show does not clamp: with three dots only 0 to 2 are accepted.
  EXPECT_THROW(indicator.Show(3), std::out_of_range);
}

TEST_F(ListIndicatorTest, PreparedDotsAreTheActiveImagesAndInitLeavesThem) {
  ListIndicator& indicator = Indicator(true);
  // The prepared dots are already counted before Init is called, and Init(4) does not add to them.
  EXPECT_EQ(indicator.ListNum(), 2);
  indicator.Init(4);
  EXPECT_EQ(indicator.IndicatorImages().size(), 2u);
  // In this mode the template is itself one of the dots, so it has to stay visible.
  EXPECT_TRUE(indicator.IndicatorObject->ActiveSelf());
}

}  // namespace
}  // namespace rs
