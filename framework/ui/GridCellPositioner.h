#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector.h"

namespace rs {

class GridLayoutGroup;

/// Re-places the children of the grid on its object every frame, after the frame's other
/// per-frame work, so that each column sits `additionalHeight[column]` above the grid's row
/// height: child i of a grid of c columns goes to y = padding top - (cell height x row +
/// spacing height x (row + 1)) + additionalHeight[i mod c], its x unchanged. A grid of one
/// column is left alone.
class GridCellPositioner : public Component {
 public:
  /// Places the children; throws std::out_of_range when additionalHeight has fewer entries
  /// than the grid has columns, and std::logic_error when the object has no grid.
  void LateUpdate() override;

  /// Editor fields: additionalHeight.
  static void Reflect(FieldList<GridCellPositioner>& f);

  /// Extra vertical offset per column, index = column.
  std::vector<float> additionalHeight;

 private:
  Handle<GridLayoutGroup> gridLayoutGroup;
  int constraintCount = 0;
  int childCount = 0;
  int colNum = 0;
  int rowNum = 0;
  float baseHeight = 0;
  Vector2 newPos{0, 0};
};

}  // namespace rs
