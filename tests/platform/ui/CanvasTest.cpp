/*
 * Checks group alpha along the parent chain, mesh rebuilds and grid placement on a small UI
 * hierarchy. Layout and mesh work waits for UpdateCanvas, so those tests change something, call it
 * and then read vertices or positions; group alpha is read directly, without an update. World y
 * runs upwards, while the expected grid positions run downwards and need converting before they
 * are compared.
 */
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/IMeshModifier.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestScene.h"

namespace rs::uitest {
namespace {

/// Counts the mesh rebuilds of the graphic on its object.
class RebuildCounter : public Component, public IMeshModifier {
 public:
  int rebuilds = 0;
  void ModifyMesh(VertexHelper&) override { ++rebuilds; }
};

TEST(CanvasTest, GroupAlphaMultipliesDownTheHierarchy) {
  UiScene ui;
  RectTransform& panel = ui.Element("Panel");
  RectTransform& row = ui.Element("Row", {}, &panel);
  Image& image = ui.Element("Icon", {}, &row).GetGameObject().AddComponent<Image>();
  EXPECT_FLOAT_EQ(image.GroupAlpha(), 1);
  CanvasGroup& outer = panel.GetGameObject().AddComponent<CanvasGroup>();
  CanvasGroup& inner = row.GetGameObject().AddComponent<CanvasGroup>();
  outer.SetAlpha(0.5f);
  inner.SetAlpha(0.4f);
  // 0.5 * 0.4: both ancestors count, though the image itself has no group.
  EXPECT_FLOAT_EQ(image.GroupAlpha(), 0.2f);
  inner.SetEnabled(false);
  EXPECT_FLOAT_EQ(image.GroupAlpha(), 0.5f);
  // Alpha is clamped to 0..1: 3 is stored as 1, and -1 takes effect as 0.
  outer.SetAlpha(3);
  EXPECT_FLOAT_EQ(outer.Alpha(), 1);
  outer.SetAlpha(-1);
  EXPECT_FLOAT_EQ(image.GroupAlpha(), 0);
}

TEST(CanvasTest, MeshesAreRebuiltOnlyWhenDirtyOrResized) {
  UiScene ui;
  RectTransform& rect =
      ui.Element("Box", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}});
  Image& image = rect.GetGameObject().AddComponent<Image>();
  RebuildCounter& counter = rect.GetGameObject().AddComponent<RebuildCounter>();
  // The first update builds the mesh and clears its dirty state; the next two find nothing to do.
  for (int i = 0; i < 3; ++i) ui.canvas->UpdateCanvas();
  EXPECT_EQ(counter.rebuilds, 1);
  ASSERT_EQ(ui.canvas->Graphics().size(), 1u);
  EXPECT_EQ(ui.canvas->Graphics()[0], &image);
  image.CrossFadeColor(Color{1, 0, 0, 1});    // a tint leaves the mesh alone
  rect.SetAnchoredPosition(Vector2(50, 50));  // so does moving
  ui.canvas->UpdateCanvas();
  EXPECT_EQ(counter.rebuilds, 1);
  // Unlike the tint, this colour is written into the vertices, so the mesh has to be rebuilt.
  image.SetColor(Color{0, 1, 0, 1});
  ui.canvas->UpdateCanvas();
  EXPECT_EQ(counter.rebuilds, 2);
  rect.SetSizeDelta(Vector2(200, 40));
  ui.canvas->UpdateCanvas();
  EXPECT_EQ(counter.rebuilds, 3);
  const auto vertices = image.GetMesh().Vertices();
  ASSERT_EQ(vertices.size(), 4u);
  // Vertices are relative to the pivot at the centre: half of 200 by 40 gives (-100, 20), and the
  // earlier move to (50, 50) does not show.
  EXPECT_EQ(vertices[0].position, Vector3(-100, 20, 0));  // top-left of the new rectangle
  EXPECT_EQ(vertices[0].color, (Color{0, 1, 0, 1}));
  // Switched off, the graphic leaves the drawing list.
  rect.GetGameObject().SetActive(false);
  ui.canvas->UpdateCanvas();
  EXPECT_TRUE(ui.canvas->Graphics().empty());
}

struct GridCase {
  const char* name;
  GridLayoutGroup::Constraint constraint;
  int constraintCount;
  TextAnchor alignment;
  GridLayoutGroup::Corner corner;
  std::vector<Vector2> topLefts;  // of each child, from the grid's top-left corner, y down
};
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class GridLayoutTest : public testing::TestWithParam<GridCase> {};

TEST_P(GridLayoutTest, PlacesTheCellsInChildOrder) {
  const GridCase& c = GetParam();
  UiScene ui;
  RectTransform& panel =
      ui.Element("Grid", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}});
  GridLayoutGroup& grid = panel.GetGameObject().AddComponent<GridLayoutGroup>();
  grid.SetPadding({10, 0, 20, 0});
  grid.SetCellSize(Vector2(100, 50));
  grid.SetSpacing(Vector2(5, 6));
  grid.SetConstraint(c.constraint);
  grid.SetConstraintCount(c.constraintCount);
  grid.SetChildAlignment(c.alignment);
  grid.SetStartCorner(c.corner);
  std::vector<RectTransform*> cells;
  for (size_t i = 0; i < c.topLefts.size(); ++i)
    cells.push_back(&ui.Element("Cell" + std::to_string(i), {}, &panel));
  ui.canvas->UpdateCanvas();
  // World position of the grid's corner: the canvas centre (540, 960) less half the width and plus
  // half the height, so (340, 1110).
  const Vector2 gridTopLeft(540 - 200, 960 + 150);
  for (size_t i = 0; i < cells.size(); ++i) {
    const auto corners = cells[i]->GetWorldCorners();
    // corners[1] is the top-left, and y is subtracted the other way round to make it run down: a
    // world corner of (350, 1090) becomes (10, 20).
    const Vector2 topLeft(corners[1].x - gridTopLeft.x, gridTopLeft.y - corners[1].y);
    ExpectNear(topLeft, c.topLefts[i], cells[i]->GetGameObject().Name().c_str());
    ExpectNear(cells[i]->GetRect().Size(), {100, 50}, "cell size");
  }
}

// Cells step by 100 + 5 = 105 across and 50 + 6 = 56 down, so from (10, 20) the next column starts
// at 115 and the next row at 76. Centring adds half the spare room to the padding: 10 + 40 = 50
// and 20 + 87 = 107. From the lower right, the first child takes the last slot and the third
// starts the row above. The flexible case rounds 395 / 105 down to 3 and ignores its constraint
// count of 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayoutTest,
    testing::Values(GridCase{"ThreeColumns",
                             GridLayoutGroup::Constraint::FixedColumnCount,
                             3,
                             TextAnchor::UpperLeft,
                             GridLayoutGroup::Corner::UpperLeft,
                             {{10, 20}, {115, 20}, {220, 20}, {10, 76}, {115, 76}}},
                    // 310 x 106 of cells plus the padding leave 80 x 174 to share out around them.
                    GridCase{"Centred",
                             GridLayoutGroup::Constraint::FixedColumnCount,
                             3,
                             TextAnchor::MiddleCenter,
                             GridLayoutGroup::Corner::UpperLeft,
                             {{50, 107}, {155, 107}, {260, 107}, {50, 163}}},
                    GridCase{"FromTheLowerRight",
                             GridLayoutGroup::Constraint::FixedColumnCount,
                             2,
                             TextAnchor::UpperLeft,
                             GridLayoutGroup::Corner::LowerRight,
                             {{115, 76}, {10, 76}, {115, 20}}},
                    // Flexible: (400 - 10 + 5) / 105 makes three columns.
                    GridCase{"Flexible",
                             GridLayoutGroup::Constraint::Flexible,
                             1,
                             TextAnchor::UpperLeft,
                             GridLayoutGroup::Corner::UpperLeft,
                             {{10, 20}, {115, 20}, {220, 20}, {10, 76}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridLayoutGroupTest, LaysOutAgainOnlyWhenItsInputsChange) {
  UiScene ui;
  RectTransform& panel =
      ui.Element("Grid", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}});
  GridLayoutGroup& grid = panel.GetGameObject().AddComponent<GridLayoutGroup>();
  RectTransform& first = ui.Element("A", {}, &panel);
  ui.canvas->UpdateCanvas();
  const Vector2 placed = first.AnchoredPosition();
  // Other code may shift a cell between layouts (as column offsets do).
  first.SetAnchoredPosition(placed + Vector2(0, 40));
  // No input of the grid has changed, so the shifted cell is left where it is.
  ui.canvas->UpdateCanvas();
  EXPECT_EQ(first.AnchoredPosition(), placed + Vector2(0, 40));
  // A new child is an input, so the grid lays out again and the shift is lost.
  ui.Element("B", {}, &panel);
  ui.canvas->UpdateCanvas();
  EXPECT_EQ(first.AnchoredPosition(), placed);
  first.SetAnchoredPosition(Vector2(1, 1));
  // Spacing does not affect where the first cell goes, so its return to `placed` proves that a
  // layout ran.
  grid.SetSpacing(Vector2(3, 0));
  ui.canvas->UpdateCanvas();
  EXPECT_EQ(first.AnchoredPosition(), placed);
}

}  // namespace
}  // namespace rs::uitest
