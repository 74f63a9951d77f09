/*
 * Checks a component that adjusts a grid's cells after layout, raising each column by its own
 * extra height. The fixture lays out six cells in three columns, and the tests call LateUpdate
 * directly instead of stepping the engine.
 */
#include "framework/ui/GridCellPositioner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/GridLayoutGroup.h"
#include "tests/platform/ui/UiTestScene.h"

namespace rs {
namespace {

class GridCellPositionerTest : public ::testing::Test {
 protected:
  GridCellPositionerTest() {
    RectTransform& own = ui.Element("Grid", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    grid = &own.GetGameObject().AddComponent<GridLayoutGroup>();
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    grid->SetCellSize({100, 100});
    grid->SetSpacing({10, 10});
    for (int i = 0; i < 6; ++i) cells.push_back(&ui.Element("Cell", {}, &own));
    positioner = &own.GetGameObject().AddComponent<GridCellPositioner>();
    // One height for each of the three columns; only the middle one is raised.
    positioner->additionalHeight = {0, 40, 0};
    grid->ApplyLayout();
  }

  uitest::UiScene ui;
  Engine::Scope scope{ui.engine};
  GridLayoutGroup* grid = nullptr;
  GridCellPositioner* positioner = nullptr;
  std::vector<RectTransform*> cells;
};

TEST_F(GridCellPositionerTest, EachColumnIsRaisedByItsOwnHeightAndXStays) {
  std::vector<float> xs;
  for (RectTransform* c : cells) xs.push_back(c->AnchoredPosition().x);
  positioner->LateUpdate();
  // Row 0: 0 - (0 + 10); row 1: 0 - (100 + 20); column 1 is raised by 40.
  const float expected[] = {-10, 30, -10, -120, -80, -120};
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i]->AnchoredPosition().y, expected[i]) << i;
    EXPECT_EQ(cells[i]->AnchoredPosition().x, xs[i]) << i;
  }
  // The third padding value lifts the cell by 25, from -80 to -55. ApplyLayout is not called
  // again, so LateUpdate alone has to bring the change in.
  grid->SetPadding({0, 0, 25, 0});
  positioner->LateUpdate();
  EXPECT_EQ(cells[4]->AnchoredPosition().y, -55);
}

TEST_F(GridCellPositionerTest, OneColumnIsLeftAloneAndTooFewHeightsAreRefused) {
  // With a single column LateUpdate leaves the position that the layout gave.
  grid->SetConstraintCount(1);
  grid->ApplyLayout();
  const Vector2 laid = cells[4]->AnchoredPosition();
  positioner->LateUpdate();
  EXPECT_EQ(cells[4]->AnchoredPosition(), laid);
  // Four columns need four heights but only three are set, so the call throws.
  grid->SetConstraintCount(4);
  EXPECT_THROW(positioner->LateUpdate(), std::out_of_range);
}

}  // namespace
}  // namespace rs
