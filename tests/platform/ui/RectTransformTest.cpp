/*
 * Checks how anchors, pivot, anchored position and size delta become a rectangle on screen, and
 * how that rectangle reacts to resizing, reparenting, cloning and rotation. Two parameterized
 * suites cover placement and canvas scaling from tables of expected numbers; the single tests
 * change one thing at a time and look at what moved and what stayed. Unless a case gives its own
 * size, the screen is 1080 x 1920 with a canvas scale of 1, so canvas units equal pixels.
 * ScreenBox yields the bottom-left and top-right corners used in the comparisons.
 */
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/platform/ui/UiTestScene.h"

namespace rs::uitest {
namespace {

struct LayoutCase {
  // Also becomes the test's name suffix, so it must be unique in the table and made of characters
  // gtest accepts in names.
  const char* name;
  // Braces are read as anchorMin, anchorMax, pivot, anchored position, size delta; empty braces
  // give a centred 100 x 100 element.
  Placement placement;
  Vector2 bottomLeft;  // expected on the 1080x1920 screen, in pixels
  Vector2 topRight;
};
// gtest finds this through argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase; without it a failure would print raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class RectLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayoutTest, PlacesTheElementOnTheScreen) {
  const LayoutCase& c = GetParam();
  UiScene ui;
  RectTransform& rect = ui.Element("E", c.placement);
  const auto [bottomLeft, topRight] = ScreenBox(rect);
  ExpectNear(bottomLeft, c.bottomLeft, "bottom-left");
  ExpectNear(topRight, c.topRight, "top-right");
  // The edge offsets describe the same rectangle from the anchors.
  const Vector2 screen(1080, 1920);
  // For TopBar, offsetMin is (0, -50) - (-100, 200) * (0.5, 1) = (50, -250); added to the anchor
  // at (0, 1920) it gives the expected (50, 1670).
  ExpectNear(c.placement.anchorMin * screen + rect.OffsetMin(), c.bottomLeft, "offsetMin");
  ExpectNear(c.placement.anchorMax * screen + rect.OffsetMax(), c.topRight, "offsetMax");
}

// The size is the anchor span plus the size delta, and the anchored position places the pivot.
// StretchedWithInsets: 1080 - 40 = 1040 wide around 540 - 10 = 530, so x runs from 10 to 1050;
// 1920 - 60 = 1860 high around 950, so y runs from 20 to 1880. TopRightCorner puts its own
// top-right corner at (1070, 1900) and extends 200 x 100 down and left from there.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutTest,
    testing::Values(
        LayoutCase{"Centred", {}, {490, 910}, {590, 1010}},
        LayoutCase{"TopRightCorner",
                   {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}},
                   {870, 1800},
                   {1070, 1900}},
        LayoutCase{"BottomLeftCorner", {{0, 0}, {0, 0}, {0, 0}, {5, 6}, {7, 8}}, {5, 6}, {12, 14}},
        LayoutCase{"StretchedWithInsets",
                   {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}},
                   {10, 20},
                   {1050, 1880}},
        LayoutCase{
            "TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-100, 200}}, {50, 1670}, {1030, 1870}},
        LayoutCase{"PivotOffCentre",
                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}},
                   {540, 960},
                   {640, 1010}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransformTest, EdgeOffsetSettersMoveOneCornerAndKeepTheOther) {
  UiScene ui;
  // An off-centre pivot makes the setters change the anchored position together with the size; a
  // mistake in sharing out the change would move the other corner.
  RectTransform& rect = ui.Element("E", {{0, 0}, {1, 1}, {0.25f, 0.75f}, {0, 0}, {0, 0}});
  rect.SetOffsetMin(Vector2(10, 20));
  ExpectNear(rect.OffsetMax(), {0, 0}, "offsetMax kept");
  rect.SetOffsetMax(Vector2(-30, -40));
  ExpectNear(rect.OffsetMin(), {10, 20}, "offsetMin kept");
  const Rect r = rect.GetRect();
  // The left and right insets add up, 10 + 30 = 40, as do bottom and top, 20 + 40 = 60.
  EXPECT_FLOAT_EQ(r.width, 1080 - 40);
  EXPECT_FLOAT_EQ(r.height, 1920 - 60);
  EXPECT_FLOAT_EQ(r.x, -0.25f * r.width);  // the pivot sits at the local origin
}

struct ScalerCase {
  const char* name;
  int width;
  int height;
  Vector2 reference;
  // Weight between the two ratios of screen to reference size: 0 follows the width, 1 the height.
  // The Expand and Shrink cases leave it at 0.
  float match;
  ScreenMatchMode mode;
  // Screen pixels per canvas unit, so canvasSize is the screen size divided by it.
  float scale;
  Vector2 canvasSize;
};
void PrintTo(const ScalerCase& c, std::ostream* os) { *os << c.name; }

class CanvasScalerTest : public testing::TestWithParam<ScalerCase> {};

TEST_P(CanvasScalerTest, ScalesTheCanvasToTheScreen) {
  const ScalerCase& c = GetParam();
  UiScene ui(c.width, c.height);
  ui.scaler->SetReferenceResolution(c.reference);
  ui.scaler->SetMatchWidthOrHeight(c.match);
  ui.scaler->SetScreenMatchMode(c.mode);
  // Read straight after the setters with no UpdateCanvas in between, so the new settings must
  // already show.
  EXPECT_NEAR(ui.canvas->ScaleFactor(), c.scale, 1e-4f);
  ExpectNear(ui.canvasRect->GetRect().Size(), c.canvasSize, "canvas size", 0.05f);
  // Whatever the scale, the canvas covers the screen exactly.
  const auto [bottomLeft, topRight] = ScreenBox(*ui.canvasRect);
  ExpectNear(bottomLeft, {0, 0}, "screen bottom-left", 0.05f);
  ExpectNear(topRight, Vector2(c.width, c.height), "screen top-right", 0.05f);
}

// On a 1080 x 1080 screen the width ratio is 1 and the height ratio 1080 / 1920 = 0.5625. Halfway
// on a log scale is their geometric mean, 0.75, not the average 0.78125, and 1080 / 0.75 = 1440.
// Expand takes the smaller ratio, so the canvas grows to 1920 units each way; Shrink takes the
// larger one and gives 1080.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScalerTest,
    testing::Values(
        ScalerCase{"Reference",
                   1080,
                   1920,
                   {1080, 1920},
                   0,
                   ScreenMatchMode::MatchWidthOrHeight,
                   1,
                   {1080, 1920}},
        ScalerCase{"HalfSize",
                   540,
                   960,
                   {1080, 1920},
                   0,
                   ScreenMatchMode::MatchWidthOrHeight,
                   0.5f,
                   {1080, 1920}},
        // A tall phone fitted to the width: 720 reference units wide make 1560 units of height.
        ScalerCase{"TallPhoneByWidth",
                   1080,
                   2340,
                   {720, 1280},
                   0,
                   ScreenMatchMode::MatchWidthOrHeight,
                   1.5f,
                   {720, 1560}},
        ScalerCase{"ByHeight",
                   1440,
                   2560,
                   {1080, 1920},
                   1,
                   ScreenMatchMode::MatchWidthOrHeight,
                   2560.0f / 1920.0f,
                   {1080, 1920}},
        ScalerCase{"HalfwayOnALogScale",
                   1080,
                   1080,
                   {1080, 1920},
                   0.5f,
                   ScreenMatchMode::MatchWidthOrHeight,
                   0.75f,
                   {1440, 1440}},
        ScalerCase{
            "Expand", 1080, 1080, {1080, 1920}, 0, ScreenMatchMode::Expand, 0.5625f, {1920, 1920}},
        ScalerCase{
            "Shrink", 1080, 1080, {1080, 1920}, 0, ScreenMatchMode::Shrink, 1, {1080, 1080}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransformTest, AScreenResizeMovesAnchoredElementsWithTheirEdges) {
  UiScene ui;
  RectTransform& topRight =
      ui.Element("TopRight", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}});
  RectTransform& bar = ui.Element("Bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 50}});
  Screen::SetSize(1080, 2340);
  // The test runs no frames, so the canvas is told to pick up the new screen size before positions
  // are read.
  ui.canvas->UpdateCanvas();
  EXPECT_EQ(topRight.AnchoredPosition(), Vector2(-10, -10));
  // The scale stays 1, so the corner is 10 pixels in from (1080, 2340), while the anchored
  // position is unchanged.
  ExpectNear(ScreenBox(topRight).second, {1070, 2330}, "top-right corner");
  ExpectNear(ScreenBox(bar).second, {1080, 50}, "bar");
}

TEST(RectTransformTest, ResizingAParentKeepsTheChildsAnchoredPosition) {
  UiScene ui;
  RectTransform& panel =
      ui.Element("Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
  RectTransform& child = ui.Element("Child", {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}}, &panel);
  RectTransform& fill =
      ui.Element("Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}}, &panel);
  panel.SetSizeDelta(Vector2(600, 200));
  EXPECT_EQ(child.AnchoredPosition(), Vector2(-5, -5));
  // The child hangs on the panel's top-right corner, which moves from (740, 1160) to (840, 1060);
  // the stretched child instead follows the size, 600 - 20 by 200 - 20.
  ExpectNear(ScreenBox(child).second, {540 + 300 - 5, 960 + 100 - 5}, "child corner");
  ExpectNear(fill.GetRect().Size(), {580, 180}, "stretched child");
}

TEST(RectTransformTest, WritingTheWorldPositionMovesTheAnchoredPosition) {
  UiScene ui;
  RectTransform& rect = ui.Element("E", {{1, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
  rect.SetPosition(Vector3(1000, 100, 0));
  // The anchor is the canvas's bottom-right corner, (1080, 0), so x becomes negative.
  ExpectNear(rect.AnchoredPosition(), {1000 - 1080, 100}, "from the world");
  rect.SetLocalPosition(Vector3(0, 0, 0));  // the canvas centre, from the bottom-right anchor
  ExpectNear(rect.AnchoredPosition(), {-540, 960}, "from the local position");
}

TEST(RectTransformTest, ReparentingKeepsRectValuesOrTheWorldPoseAsAsked) {
  UiScene ui;
  RectTransform& left = ui.Element("Left", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {200, 0}});
  RectTransform& right = ui.Element("Right", {{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {200, 0}});
  RectTransform& item =
      ui.Element("Item", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {50, 50}}, &left);
  ExpectNear(ScreenBox(item).second, {125, 1910}, "under Left");

  // With false the rect values stay and the item jumps: its anchor moves from the middle of Left's
  // top edge, x = 100, to that of Right's, x = 980.
  item.SetParent(&right, false);
  EXPECT_EQ(item.AnchoredPosition(), Vector2(0, -10));
  ExpectNear(ScreenBox(item).second, {1080 - 100 + 25, 1910}, "rect values kept");

  // With true the pose on screen stays and the anchored position has to absorb the difference.
  item.SetParent(&left, true);
  ExpectNear(ScreenBox(item).second, {1080 - 100 + 25, 1910}, "world pose kept");
  // The item's centre (980) measured from the middle of Left's top edge (100).
  ExpectNear(item.AnchoredPosition(), {880, -10}, "anchored position follows");
}

TEST(RectTransformTest, CopiesOfATemplateKeepTheirRectValuesUnderTheirNewParent) {
  UiScene ui;
  RectTransform& popup =
      ui.Element("Popup", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}});
  ui.Element("Title", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {100, 40}}, &popup);
  GameObject& popupTemplate =
      ui.engine.AddTemplate(ui.engine.CloneDetached(popup.GetGameObject(), ""));
  // The original goes before the first Instantiate, so the copy can only draw on the template.
  ui.engine.DestroyImmediate(popup.GetGameObject());

  RectTransform& panel = ui.Element("Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  GameObject& copy = ui.engine.Instantiate(popupTemplate, &panel);
  EXPECT_EQ(copy.Name(), "Popup(Clone)");
  auto& copyRoot = *RectTransform::Of(copy.GetTransform());
  auto& copyTitle = *RectTransform::Of(copy.GetTransform().GetChild(0));
  EXPECT_EQ(copyTitle.AnchoredPosition(), Vector2(0, -20));
  // Resizing the copy shows that the title kept its anchors and not just its position: it follows
  // the popup's top edge from 1110 up to 1360, 20 below it.
  copyRoot.SetSizeDelta(Vector2(500, 800));
  EXPECT_EQ(copyTitle.AnchoredPosition(), Vector2(0, -20));
  ExpectNear(ScreenBox(copyTitle).second, {540 + 50, 960 + 400 - 20}, "title of the copy");
}

TEST(RectTransformTest, ContainsScreenPointFollowsRotationAndScale) {
  UiScene ui;
  RectTransform& rect =
      ui.Element("E", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 20}});
  EXPECT_TRUE(rect.ContainsScreenPoint({630, 960}));
  EXPECT_FALSE(rect.ContainsScreenPoint({540, 1000}));
  // The unrotated strip covers x 440 to 640 and y 950 to 970. Turned by 90 degrees it covers x 530
  // to 550 and y 860 to 1060, so the two answers swap.
  rect.SetLocalEulerAngles(Vector3(0, 0, 90));
  EXPECT_FALSE(rect.ContainsScreenPoint({630, 960}));
  EXPECT_TRUE(rect.ContainsScreenPoint({540, 1050}));
  // Scale applies before rotation: the local height of 20 becomes 60 and, once turned, spans x 510
  // to 570.
  rect.SetLocalScale(Vector3(1, 3, 1));  // 60 wide on screen now
  EXPECT_TRUE(rect.ContainsScreenPoint({565, 960}));
  // The upper and right edges are outside, so neighbours never share a point.
  rect.SetLocalEulerAngles(Vector3(0, 0, 0));
  rect.SetLocalScale(Vector3(1, 1, 1));
  // Exactly the lower-left corner, which counts as inside; the same height at the right edge does
  // not.
  EXPECT_TRUE(rect.ContainsScreenPoint({440, 950}));
  EXPECT_FALSE(rect.ContainsScreenPoint({640, 950}));
}

}  // namespace
}  // namespace rs::uitest
