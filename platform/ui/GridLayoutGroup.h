#pragma once

#include <array>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAnchor.h"

namespace rs {

/// Places the active rectangular children of its element in a grid of equal cells, in child
/// order, row by row (or column by column) from a start corner, inside the padding and aligned
/// by the child alignment. It lays out again only when its settings, its rectangle's size or
/// its set of active children changed, so positions other code gives the children in between
/// stand until then.
class GridLayoutGroup : public Component {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  /// Flexible fits as many cells as the rectangle holds; the fixed kinds take the count.
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  /// Space kept free inside each edge; none by default.
  RectOffset Padding() const { return padding_; }
  void SetPadding(RectOffset padding) { padding_ = padding; }
  /// (100, 100) by default.
  Vector2 CellSize() const { return cellSize_; }
  void SetCellSize(Vector2 size) { cellSize_ = size; }
  /// Gap between neighbouring cells; none by default.
  Vector2 Spacing() const { return spacing_; }
  void SetSpacing(Vector2 spacing) { spacing_ = spacing; }
  /// Where the first cell goes; the upper left by default.
  Corner StartCorner() const { return startCorner_; }
  void SetStartCorner(Corner corner) { startCorner_ = corner; }
  /// Horizontal fills rows first, Vertical columns; Horizontal by default.
  Axis StartAxis() const { return startAxis_; }
  void SetStartAxis(Axis axis) { startAxis_ = axis; }
  /// How the block of cells sits in the free space; upper left by default.
  TextAnchor ChildAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor alignment) { childAlignment_ = alignment; }
  /// Flexible by default.
  Constraint GetConstraint() const { return constraint_; }
  void SetConstraint(Constraint constraint) { constraint_ = constraint; }
  /// Columns (FixedColumnCount) or rows (FixedRowCount); 2 by default.
  int ConstraintCount() const { return constraintCount_; }
  void SetConstraintCount(int count) { constraintCount_ = count < 1 ? 1 : count; }

  /// Lays the children out when anything it depends on changed since the last layout; the
  /// canvas calls it once per update, before visiting the children.
  void UpdateLayoutIfNeeded();
  /// Lays the children out now.
  void ApplyLayout();

  /// Registers with its element, so the canvas runs the layout before visiting the children.
  void Awake() override;
  /// Lays out again on the next update after being switched on.
  void OnEnable() override { dirty_ = true; }
  void OnDestroy() override;

  /// Editor fields: padding, cellSize, spacing, startCorner, startAxis, childAlignment,
  /// constraint, constraintCount.
  static void Reflect(FieldList<GridLayoutGroup>& f);

 private:
  friend class Canvas;
  /// UpdateLayoutIfNeeded for a rectangle of `size`, known to be laid out.
  void UpdateLayoutIfNeeded(Vector2 size);
  void ApplyLayout(RectTransform& own);

  struct Settings {
    RectOffset padding;
    Vector2 cellSize;
    Vector2 spacing;
    Corner startCorner;
    Axis startAxis;
    TextAnchor childAlignment;
    Constraint constraint;
    int constraintCount;
    friend bool operator==(const Settings&, const Settings&) = default;
  };
  Settings Current() const;
  void CollectChildren(std::vector<ObjectId>& out) const;

  RectOffset padding_;
  Vector2 cellSize_{100, 100};
  Vector2 spacing_{0, 0};
  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;

  bool dirty_ = true;
  Settings laidSettings_{};
  Vector2 laidSize_{0, 0};
  std::vector<ObjectId> laidChildren_;
  std::vector<ObjectId> children_;
};

template <>
struct EnumNames<GridLayoutGroup::Corner> {
  static const std::array<std::pair<const char*, GridLayoutGroup::Corner>, 4>& Names() {
    using C = GridLayoutGroup::Corner;
    static const std::array<std::pair<const char*, C>, 4> names{{
        {"UpperLeft", C::UpperLeft},
        {"UpperRight", C::UpperRight},
        {"LowerLeft", C::LowerLeft},
        {"LowerRight", C::LowerRight},
    }};
    return names;
  }
};

template <>
struct EnumNames<GridLayoutGroup::Axis> {
  static const std::array<std::pair<const char*, GridLayoutGroup::Axis>, 2>& Names() {
    using A = GridLayoutGroup::Axis;
    static const std::array<std::pair<const char*, A>, 2> names{{
        {"Horizontal", A::Horizontal},
        {"Vertical", A::Vertical},
    }};
    return names;
  }
};

template <>
struct EnumNames<GridLayoutGroup::Constraint> {
  static const std::array<std::pair<const char*, GridLayoutGroup::Constraint>, 3>& Names() {
    using C = GridLayoutGroup::Constraint;
    static const std::array<std::pair<const char*, C>, 3> names{{
        {"Flexible", C::Flexible},
        {"FixedColumnCount", C::FixedColumnCount},
        {"FixedRowCount", C::FixedRowCount},
    }};
    return names;
  }
};

}  // namespace rs
