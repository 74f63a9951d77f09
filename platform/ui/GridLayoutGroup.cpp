/*
 * Arranges child rectangles in a grid, redoing the work when a snapshot of the inputs no longer
 * matches. UpdateLayoutIfNeeded gathers the children and compares size, settings and child ids
 * with those of the last layout; ApplyLayout stores a new snapshot, works out the cell counts,
 * aligns the block of cells and hands each child its cell. The element's layoutGroup_ link, set in
 * Awake, is dropped in OnDestroy if it still points here.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/MathFields.h"
#include "platform/ui/RectTransform.h"

namespace rs {

void GridLayoutGroup::Reflect(FieldList<GridLayoutGroup>& f) {
  f.Field("padding", &GridLayoutGroup::padding_);
  f.Field("cellSize", &GridLayoutGroup::cellSize_);
  f.Field("spacing", &GridLayoutGroup::spacing_);
  f.Field("startCorner", &GridLayoutGroup::startCorner_);
  f.Field("startAxis", &GridLayoutGroup::startAxis_);
  f.Field("childAlignment", &GridLayoutGroup::childAlignment_);
  f.Field("constraint", &GridLayoutGroup::constraint_);
  f.Field("constraintCount", &GridLayoutGroup::constraintCount_);
}

void GridLayoutGroup::Awake() { RectTransform::Require(GetGameObject()).layoutGroup_ = this; }

void GridLayoutGroup::OnDestroy() {
  if (RectTransform* rect = RectTransform::Of(GetTransform());
      rect && rect->layoutGroup_.Get() == this)
    rect->layoutGroup_.Reset();
}

// The setters do not mark the layout dirty; changes are noticed by comparing this copy. A new
// setting must be added to Settings and here, or changing it will not trigger a layout.
GridLayoutGroup::Settings GridLayoutGroup::Current() const {
  return {padding_,   cellSize_,       spacing_,    startCorner_,
          startAxis_, childAlignment_, constraint_, constraintCount_};
}

void GridLayoutGroup::CollectChildren(std::vector<ObjectId>& out) const {
  out.clear();
  for (auto& child : GetGameObject().Children())
    if (child->ActiveSelf() && RectTransform::Of(child->GetTransform()))
      out.push_back(child->GetTransform().Id());
}

void GridLayoutGroup::UpdateLayoutIfNeeded() {
  UpdateLayoutIfNeeded(RectTransform::Require(GetGameObject()).GetRect().Size());
}

// The size must match the element's current rect_, because ApplyLayout records the size of rect_
// and the next call compares against that record.
void GridLayoutGroup::UpdateLayoutIfNeeded(Vector2 size) {
  CollectChildren(children_);
  // Ids are compared in order, so reordering the children also triggers a layout.
  if (!dirty_ && size == laidSize_ && Current() == laidSettings_ && children_ == laidChildren_)
    return;
  ApplyLayout(RectTransform::Require(GetGameObject()));
}

void GridLayoutGroup::ApplyLayout() {
  RectTransform& own = RectTransform::Require(GetGameObject());
  // Brings the element's own rectangle up to date first, since the overload reads rect_ directly.
  own.UpdateLayout();
  ApplyLayout(own);
}

void GridLayoutGroup::ApplyLayout(RectTransform& own) {
  const Rect rect = own.rect_;
  CollectChildren(children_);
  // The snapshot is stored before the empty check, so a grid without children is not laid out
  // again on each update.
  dirty_ = false;
  laidSize_ = rect.Size();
  laidSettings_ = Current();
  laidChildren_ = children_;
  const int childCount = static_cast<int>(children_.size());
  if (childCount == 0) return;

  // Reflect binds the member directly, past the setter's lower limit, and the count is a divisor
  // below.
  const int fixedCount = std::max(constraintCount_, 1);
  int cellCountX = 1;
  int cellCountY = 1;
  // n cells need n * cell + (n - 1) * spacing, hence the added spacing: 320 available with cells
  // of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a cell that
  // fits exactly. A step of zero or less would break the division, so it counts as unlimited and
  // is clamped to the child count later.
  auto fitting = [](float available, float cell, float spacing) {
    if (cell + spacing <= 0) return INT_MAX;
    return std::max(
        1, static_cast<int>(std::floor((available + spacing + 0.001f) / (cell + spacing))));
  };
  if (constraint_ == Constraint::FixedColumnCount) {
    cellCountX = fixedCount;
    cellCountY = static_cast<int>(std::ceil(childCount / static_cast<float>(cellCountX) - 0.001f));
  } else if (constraint_ == Constraint::FixedRowCount) {
    cellCountY = fixedCount;
    cellCountX = static_cast<int>(std::ceil(childCount / static_cast<float>(cellCountY) - 0.001f));
  } else {
    cellCountX = fitting(rect.width - padding_.Horizontal(), cellSize_.x, spacing_.x);
    cellCountY = fitting(rect.height - padding_.Vertical(), cellSize_.y, spacing_.y);
  }

  // Relies on the order of the Corner values: odd ones are right, the last two are lower.
  const int cornerX = static_cast<int>(startCorner_) % 2;
  const int cornerY = static_cast<int>(startCorner_) / 2;
  int cellsPerMainAxis;
  int actualX;
  int actualY;
  // The actual counts cover the cells in use, so two children in a row with room for five are
  // aligned as a block two wide.
  if (startAxis_ == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    actualX = std::clamp(cellCountX, 1, childCount);
    actualY =
        std::clamp(cellCountY, 1,
                   static_cast<int>(std::ceil(childCount / static_cast<float>(cellsPerMainAxis))));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, childCount);
    actualX =
        std::clamp(cellCountX, 1,
                   static_cast<int>(std::ceil(childCount / static_cast<float>(cellsPerMainAxis))));
  }

  const Vector2 required(actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                         actualY * cellSize_.y + (actualY - 1) * spacing_.y);
  // Width 400, padding 10 on both sides and a block of 320 leave 60 free; a fraction of 0.5 starts
  // the block at 10 + 30 = 40.
  const float startX = padding_.left + (rect.width - (required.x + padding_.Horizontal())) *
                                           HorizontalFraction(childAlignment_);
  const float startY = padding_.top + (rect.height - (required.y + padding_.Vertical())) *
                                          VerticalFractionFromTop(childAlignment_);

  for (int i = 0; i < childCount; ++i) {
    // With three cells per row, child 4 lands at x = 1, y = 1; a right-hand start corner mirrors x
    // within the block, turning column 0 into 2.
    int x = startAxis_ == Axis::Horizontal ? i % cellsPerMainAxis : i / cellsPerMainAxis;
    int y = startAxis_ == Axis::Horizontal ? i / cellsPerMainAxis : i % cellsPerMainAxis;
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    // The cast holds because CollectChildren admits only children whose transform is a
    // RectTransform.
    auto* child = static_cast<RectTransform*>(ObjectTable::Find(children_[i]));
    child->PlaceCell(
        own.Id(), rect,
        Vector2(startX + (cellSize_.x + spacing_.x) * x, startY + (cellSize_.y + spacing_.y) * y),
        cellSize_);
  }
}

}  // namespace rs
