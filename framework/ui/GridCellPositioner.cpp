/*
 * Overrides the vertical placement of a grid's children in LateUpdate, giving each column its own
 * height offset. Everything is recomputed from the grid's settings on each call, so changes to
 * padding, spacing or children take effect without a reset.
 */
#include "framework/ui/GridCellPositioner.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace rs {

void GridCellPositioner::Reflect(FieldList<GridCellPositioner>& f) {
  f.Field("additionalHeight", &GridCellPositioner::additionalHeight);
}

void GridCellPositioner::LateUpdate() {
  gridLayoutGroup = GetGameObject().GetComponent<GridLayoutGroup>();
  const GridLayoutGroup* grid = gridLayoutGroup.Get();
  if (!grid) throw std::logic_error("GridCellPositioner: no GridLayoutGroup on " + Name());
  constraintCount = grid->ConstraintCount();
  if (constraintCount == 1) return;
  const auto& children = GetGameObject().Children();
  childCount = static_cast<int>(children.size());
  for (int i = 0; i < childCount; ++i) {
    RectTransform* cell = RectTransform::Of(children[static_cast<size_t>(i)]->GetTransform());
    // A skipped child still uses up its index, so later children keep their row and column.
    if (!cell) continue;
    colNum = i % constraintCount;
    rowNum = i / constraintCount;
    // With top padding 10, cell height 100 and spacing 5, row 1 gives 10 - (100 + 10) = -100; a
    // column offset of 20 then makes it -80.
    baseHeight = static_cast<float>(grid->Padding().top) -
                 (grid->CellSize().y * static_cast<float>(rowNum) +
                  grid->Spacing().y * static_cast<float>(rowNum + 1));
    newPos = Vector2(cell->AnchoredPosition().x,
                     baseHeight + additionalHeight.at(static_cast<size_t>(colNum)));
    cell->SetAnchoredPosition(newPos);
  }
}

}  // namespace rs
