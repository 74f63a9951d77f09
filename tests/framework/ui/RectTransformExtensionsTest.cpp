/*
 * Exercises the anchor, full-screen, edge and one-component setters on live elements of a UiScene,
 * then reads back either the stored rect values or the box the element covers on screen. The
 * anchor combinations run as a parameterized suite, and the other setters have a test each.
 * Elements mostly start from uneven values that differ from the expected ones, so a setter that
 * skips a property fails instead of passing by luck.
 */
#include "framework/ui/RectTransformExtensions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/platform/ui/UiTestScene.h"

namespace rs::uitest {
namespace {

// One row of the suite: the arguments for SetAnchor and the anchors and pivot expected afterwards.
// With withPivot false, pivot holds the element's starting pivot (0.1, 0.9), because the call must
// then leave it alone.
struct AnchorCase {
  const char* name;
  HorizontalAnchor horizontal;
  VerticalAnchor vertical;
  bool withPivot;
  Vector2 anchorMin;
  Vector2 anchorMax;
  Vector2 pivot;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AnchorCase. Failure messages then show the case name rather than the raw bytes of the struct.
void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }

class SetAnchorTest : public testing::TestWithParam<AnchorCase> {};

TEST_P(SetAnchorTest, SetsTheAnchorsPivotAndStretchOffsets) {
  const AnchorCase& c = GetParam();
  UiScene ui;
  // The values are anchor min, anchor max, pivot, position and size. None of the starting anchors
  // equals an expected one, so each anchor check proves a write.
  RectTransform& rt = ui.Element("E", {{0.2f, 0.3f}, {0.4f, 0.6f}, {0.1f, 0.9f}, {7, 8}, {30, 40}});
  RectTransformExtensions::SetAnchor(rt, c.horizontal, c.vertical, c.withPivot);
  EXPECT_EQ(rt.AnchorMin(), c.anchorMin);
  EXPECT_EQ(rt.AnchorMax(), c.anchorMax);
  EXPECT_EQ(rt.Pivot(), c.pivot);
  // Stretching is judged per axis: StretchTopWithPivot expects zero offsets in x while y keeps
  // position 8 and size 40.
  const bool stretchX = c.horizontal == HorizontalAnchor::Stretch;
  const bool stretchY = c.vertical == VerticalAnchor::Stretch;
  // A stretched axis gets zero offsets on both edges; the other keeps its position and size.
  for (int axis = 0; axis < 2; ++axis) {
    const bool stretched = axis == 0 ? stretchX : stretchY;
    if (stretched) {
      // Zero offsets put the element's edges on its anchors, which are 0 and 1 on a stretched
      // axis, so it fills the parent along that axis. The tolerance allows for float rounding.
      EXPECT_NEAR(rt.OffsetMin()[axis], 0, 1e-4f) << axis;
      EXPECT_NEAR(rt.OffsetMax()[axis], 0, 1e-4f) << axis;
    } else {
      EXPECT_EQ(rt.AnchoredPosition()[axis], (Vector2(7, 8)[axis])) << axis;
      EXPECT_EQ(rt.SizeDelta()[axis], (Vector2(30, 40)[axis])) << axis;
    }
  }
}

// The last argument turns each row's name into the test name, so names must be unique and made of
// letters, digits or underscores. In the final row the enum values are cast from 7 and -1; both
// axes must then fall back to anchors and pivot at 0, even though the pivot started at (0.1, 0.9).
INSTANTIATE_TEST_SUITE_P(Cases, SetAnchorTest,
                         testing::Values(AnchorCase{"StretchTopWithPivot",
                                                    HorizontalAnchor::Stretch,
                                                    VerticalAnchor::Top,
                                                    true,
                                                    {0, 1},
                                                    {1, 1},
                                                    {0.5f, 1}},
                                         AnchorCase{"LeftBottomWithoutPivot",
                                                    HorizontalAnchor::Left,
                                                    VerticalAnchor::Bottom,
                                                    false,
                                                    {0, 0},
                                                    {0, 0},
                                                    {0.1f, 0.9f}},
                                         AnchorCase{"MiddleMiddle",
                                                    HorizontalAnchor::Middle,
                                                    VerticalAnchor::Middle,
                                                    true,
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f}},
                                         AnchorCase{"RightStretch",
                                                    HorizontalAnchor::Right,
                                                    VerticalAnchor::Stretch,
                                                    true,
                                                    {1, 0},
                                                    {1, 1},
                                                    {1, 0.5f}},
                                         AnchorCase{"UndefinedMembersAnchorAtZero",
                                                    static_cast<HorizontalAnchor>(7),
                                                    static_cast<VerticalAnchor>(-1),
                                                    true,
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransformExtensionsTest, FullScreenCoversTheParentExactlyAtUnitScale) {
  UiScene ui;
  // A parent smaller than the canvas and off its centre tells filling the parent from filling the
  // screen. On the 1080 x 1920 canvas its centre is (550, 980), so its box runs from (250, 780) to
  // (850, 1180).
  RectTransform& parent =
      ui.Element("Parent", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {600, 400}});
  RectTransform& rt =
      ui.Element("E", {{0.9f, 0.1f}, {0.2f, 0.3f}, {0, 1}, {33, -44}, {-70, 80}}, &parent);
  // The scale must be reset along with the anchors: left at 2 in x, an element with zero offsets
  // would be drawn 1200 wide over a parent of 600.
  rt.SetLocalScale(Vector3(2, 3, 4));
  RectTransformExtensions::SetFullScreen(rt);
  EXPECT_EQ(rt.AnchorMin(), Vector2(0, 0));
  EXPECT_EQ(rt.AnchorMax(), Vector2(1, 1));
  EXPECT_EQ(rt.LocalScale(), Vector3(1, 1, 1));
  ExpectNear(rt.AnchoredPosition(), {0, 0}, "anchored position");
  ExpectNear(rt.OffsetMin(), {0, 0}, "offsetMin");
  ExpectNear(rt.OffsetMax(), {0, 0}, "offsetMax");
  const auto [bottomLeft, topRight] = ScreenBox(rt);
  ExpectNear(bottomLeft, ScreenBox(parent).first, "bottom-left");
  ExpectNear(topRight, ScreenBox(parent).second, "top-right");
}

TEST(RectTransformExtensionsTest, PositiveEdgeValuesMoveEdgesInwards) {
  UiScene ui;
  // Anchors at opposite corners with zero position and size make the element start flush with the
  // canvas, so each edge value below is an inset from the screen border.
  RectTransform& rt = ui.Element("E", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  // Addresses are compared because equal values would not prove that the same element comes back.
  // That returned reference is what lets Top wrap Bottom below.
  EXPECT_EQ(&RectTransformExtensions::Right(rt, 10), &rt);
  EXPECT_EQ(&RectTransformExtensions::Left(rt, 10), &rt);
  RectTransformExtensions::Top(RectTransformExtensions::Bottom(rt, 5), 15);
  const auto [bottomLeft, topRight] = ScreenBox(rt);
  ExpectNear(bottomLeft, {10, 5}, "bottom-left");
  // The far edges are measured back from the canvas size: 1080 - 10 = 1070 and 1920 - 15 = 1905.
  ExpectNear(topRight, {1070, 1905}, "top-right");
  // Insets at the right and top are stored with their sign flipped, since a positive offsetMax
  // would push those edges outwards.
  EXPECT_EQ(rt.OffsetMax(), Vector2(-10, -15));
}

TEST(RectTransformExtensionsTest, OneComponentSettersLeaveTheOtherComponent) {
  UiScene ui;
  // Both anchors sit on one point, so the size delta is the plain width and height.
  RectTransform& rt = ui.Element("E", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 2}, {3, 4}});
  RectTransformExtensions::SetAnchoredPositionX(rt, 10);
  RectTransformExtensions::SetAnchoredPositionY(rt, 20);
  RectTransformExtensions::SetWidth(rt, 30);
  RectTransformExtensions::SetHeight(rt, 40);
  EXPECT_EQ(rt.AnchoredPosition(), Vector2(10, 20));
  EXPECT_EQ(rt.SizeDelta(), Vector2(30, 40));
  // The second round changes only y and the width. The x of 10 and height of 40 from the calls
  // above must survive, which a setter that rewrites the whole vector from defaults would break.
  RectTransformExtensions::SetAnchoredPositionY(rt, -5);
  RectTransformExtensions::SetWidth(rt, 7);
  EXPECT_EQ(rt.AnchoredPosition(), Vector2(10, -5));
  EXPECT_EQ(rt.SizeDelta(), Vector2(7, 40));
}

}  // namespace
}  // namespace rs::uitest
