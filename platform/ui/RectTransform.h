#pragma once

#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"
#include "platform/ui/Rect.h"

namespace rs {

class Canvas;
class CanvasGroup;
class Graphic;
class GridLayoutGroup;

/// A rectangular user-interface element: a transform whose x/y local position is laid out from
/// anchors (fractions of the parent's rectangle), a pivot, an anchored position and a size delta.
///
/// The anchored position is the offset of the pivot from the anchor reference point (the point
/// between the two anchor corners, weighted by the pivot). The rectangle's size is the part of
/// the parent's size spanned by the anchors plus the size delta. A parent that is not
/// rectangular counts as a zero-sized rectangle at its origin.
///
/// Layout is kept current eagerly: every setter moves the local position and re-lays out the
/// elements below. The local position stays writable through the Transform interface
/// (SetPosition, SetLocalPosition, re-parenting that keeps the world pose); the anchored position
/// then follows it. A re-parented element keeps its rect values and is laid out under its new
/// parent at once, unless the world pose was kept, in which case its anchored position follows.
class RectTransform : public Transform {
 public:
  /// A side of the parent's rectangle.
  enum class Edge { Left, Right, Top, Bottom };
  /// An axis of the rectangle.
  enum class Axis { Horizontal, Vertical };

  /// A centred 100 x 100 element; its first layout places it by these values.
  RectTransform();

  /// The object's rectangular element; replaces a plain transform when the object has none yet
  /// and lays the new element out by its default rect values at once.
  static RectTransform& Require(GameObject& object);
  /// The transform as a rectangular element, or null for a plain transform.
  static RectTransform* Of(Transform& transform) {
    return transform.Type() == &TypeOf<RectTransform>() ? static_cast<RectTransform*>(&transform)
                                                        : nullptr;
  }
  static const RectTransform* Of(const Transform& transform) {
    return transform.Type() == &TypeOf<RectTransform>()
               ? static_cast<const RectTransform*>(&transform)
               : nullptr;
  }

  /// Lower-left anchor as a fraction of the parent's rectangle; (0.5, 0.5) by default.
  Vector2 AnchorMin() const { return anchorMin_; }
  /// Moves the lower-left anchor; the anchored position and size delta are kept.
  void SetAnchorMin(Vector2 value);
  /// Upper-right anchor as a fraction of the parent's rectangle; (0.5, 0.5) by default.
  Vector2 AnchorMax() const { return anchorMax_; }
  /// Moves the upper-right anchor; the anchored position and size delta are kept.
  void SetAnchorMax(Vector2 value);
  /// The point the element is placed and scaled about, as a fraction of its own rectangle.
  Vector2 Pivot() const { return pivot_; }
  /// Moves the pivot; the anchored position is kept, so the rectangle shifts.
  void SetPivot(Vector2 value);
  /// Offset of the pivot from the anchor reference point, in the parent's units.
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 value);
  /// Size beyond the part of the parent spanned by the anchors; (100, 100) by default.
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 value);

  /// The lower-left corner's offset from the lower-left anchor (left edge x, bottom edge y).
  Vector2 OffsetMin() const;
  /// Moves the left and bottom edges, keeping the right and top edges where they are.
  void SetOffsetMin(Vector2 value);
  /// The upper-right corner's offset from the upper-right anchor (right edge x, top edge y).
  Vector2 OffsetMax() const;
  /// Moves the right and top edges, keeping the left and bottom edges where they are.
  void SetOffsetMax(Vector2 value);

  /// The rectangle in this element's local space (its pivot at the origin).
  Rect GetRect() const;
  /// Corners in local space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  /// Corners in world space (screen pixels under a screen-space canvas), in the same order.
  std::array<Vector3, 4> GetWorldCorners() const;
  /// True when the screen point (pixels, origin bottom-left) falls inside the rectangle as it
  /// is drawn: the point is projected straight along z onto the element's plane.
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  /// The screen point in this element's local space; false when the element's plane is seen
  /// edge-on and no such point exists.
  bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const;

  /// Anchors the element to one parent edge, `inset` from it, with the given size along that
  /// edge's axis (how layout groups place their children).
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  /// Makes the rectangle `size` long along the axis without moving its anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  /// Brings this element and everything above it up to date with the screen and the anchors;
  /// getters and setters do it themselves, canvases call it once per frame.
  void UpdateLayout() const;

  /// Editor fields: anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta.
  static void Reflect(FieldList<RectTransform>& f);

 protected:
  void OnTransformChanged() override;

 private:
  friend class Canvas;
  friend class CanvasGroup;
  friend class Graphic;
  friend class GridLayoutGroup;

  /// Lays this element out in `parentRect` (the parent's local rectangle) and, when its own
  /// rectangle changed or it moved to another parent, the elements below it.
  void ApplyLayout(ObjectId parentId, const Rect& parentRect) const;
  /// Changes the rect values through `change`, then lays out again.
  template <class F>
  void Modify(F change);
  /// Both SetInsetAndSizeFromParentEdge calls of a layout group's cell at once (Left `inset.x`,
  /// Top `inset.y`), in a parent known to be laid out as `parentRect`.
  void PlaceCell(ObjectId parentId, const Rect& parentRect, Vector2 inset, Vector2 size);
  /// ContainsScreenPoint on the rectangle as last laid out.
  bool ContainsLaidOut(Vector2 screenPoint) const;
  Vector2 AnchorReference(const Rect& parentRect) const;
  Rect ComputeRect(const Rect& parentRect) const;
  ObjectId ParentId() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0, 0};
  Vector2 sizeDelta_{100, 100};

  // Layout cache: what the element was last laid out as, to tell which side changed since.
  mutable Rect rect_{-50, -50, 100, 100};
  mutable Vector2 anchorReference_{0, 0};
  mutable Vector2 laidLocal_{0, 0};
  mutable Vector2 laidAnchored_{0, 0};
  mutable ObjectId laidParent_;
  mutable bool inLayout_ = false;

  // The user-interface components of this object that layout walks look up without casts.
  Handle<Canvas> canvas_;
  Handle<Graphic> graphic_;
  Handle<CanvasGroup> group_;
  Handle<GridLayoutGroup> layoutGroup_;
};

}  // namespace rs
