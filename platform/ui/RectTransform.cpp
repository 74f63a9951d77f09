/*
 * Keeps a transform's x/y local position and its anchor-based rect values in step, whichever side
 * was written last. UpdateLayout climbs through the rectangular parents, and ApplyLayout then runs
 * from the top down, comparing the present state with the cached laid values to see which side
 * moved. Setters go through Modify, which lays out both before and after the change.
 */
#include "platform/ui/RectTransform.h"

#include <glm/mat4x4.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/MathFields.h"
#include "platform/ui/Canvas.h"

namespace rs {

RectTransform::RectTransform() = default;

RectTransform& RectTransform::Require(GameObject& object) {
  if (RectTransform* rect = Of(object.GetTransform())) return *rect;
  RectTransform& rect = object.UseTransform<RectTransform>();
  rect.UpdateLayout();
  return rect;
}

void RectTransform::Reflect(FieldList<RectTransform>& f) {
  f.Field("anchorMin", &RectTransform::anchorMin_);
  f.Field("anchorMax", &RectTransform::anchorMax_);
  f.Field("pivot", &RectTransform::pivot_);
  f.Field("anchoredPosition", &RectTransform::anchoredPosition_);
  f.Field("sizeDelta", &RectTransform::sizeDelta_);
}

ObjectId RectTransform::ParentId() const {
  const Transform* parent = Parent();
  return parent ? parent->Id() : ObjectId{};
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  // A parent spanning x 0 to 200 with anchors 0 and 1 and pivot 0.25 puts the reference at x = 50.
  return parentRect.Min() + parentRect.Size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

Rect RectTransform::ComputeRect(const Rect& parentRect) const {
  // Stretching anchors make the size delta a margin: a parent 200 wide, anchors 0 and 1 and a
  // delta of -20 give a width of 180, running from -90 to 90 with a centred pivot.
  const Vector2 size = parentRect.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::UpdateLayout() const {
  Rect parentRect{};
  // A plain transform as parent ends the climb and leaves the zero rectangle, even when a
  // rectangular element sits higher up.
  if (const Transform* parent = Parent())
    if (const RectTransform* parentRectTransform = Of(*parent)) {
      parentRectTransform->UpdateLayout();
      parentRect = parentRectTransform->rect_;
    }
  ApplyLayout(ParentId(), parentRect);
}

void RectTransform::ApplyLayout(ObjectId parentId, const Rect& parentRect) const {
  auto& self = const_cast<RectTransform&>(*this);  // layout is a cache of the rect values
  // Comes before the reads below, so that rect values the canvas writes here count in this same
  // pass.
  if (Canvas* canvas = canvas_.Get()) canvas->DriveRootRect(self);

  const Vector3 local = LocalPosition();
  // A new parent skips the catch-up below, which is how re-parenting keeps the rect values. When
  // both sides were written, the anchored position wins, because it no longer equals
  // laidAnchored_.
  const bool sameParent = parentId == laidParent_;
  // The local position was written through the Transform interface: the anchored position
  // follows it, measured from the anchor reference it was written against.
  if (sameParent && Vector2(local) != laidLocal_ && anchoredPosition_ == laidAnchored_)
    self.anchoredPosition_ = Vector2(local) - anchorReference_;

  const Rect rect = ComputeRect(parentRect);
  const Vector2 reference = AnchorReference(parentRect);
  const Vector2 placed = reference + anchoredPosition_;
  if (placed != Vector2(local)) {
    // laidParent_ still names the old parent here, so without this flag a change notice raised by
    // SetLocalPosition would start a nested layout from OnTransformChanged.
    inLayout_ = true;
    self.SetLocalPosition(Vector3(placed, local.z));
    inLayout_ = false;
  }
  const bool rectChanged = rect != rect_;
  rect_ = rect;
  anchorReference_ = reference;
  laidLocal_ = placed;
  laidAnchored_ = anchoredPosition_;
  laidParent_ = parentId;
  // Children are laid out from rect_ alone, not from where this element stands, so a move that
  // leaves the rectangle unchanged need not visit them.
  if (!rectChanged && sameParent) return;
  for (auto& child : GetGameObject().Children())
    if (const RectTransform* childRect = Of(child->GetTransform()))
      childRect->ApplyLayout(Id(), rect_);
}

void RectTransform::OnTransformChanged() {
  // Re-parenting always reports a change; lay out under the new parent before anything reads
  // the world pose (a world-pose-keeping move then adjusts the local position after this).
  if (!inLayout_ && ParentId() != laidParent_) UpdateLayout();
}

template <class F>
void RectTransform::Modify(F change) {
  // Turns a pending local-position write into an anchored position first. Otherwise a change to
  // the anchored position would hide that write, and a change to the anchors would be mixed up
  // with it.
  UpdateLayout();
  change();
  UpdateLayout();
}

void RectTransform::SetAnchorMin(Vector2 value) {
  Modify([&] { anchorMin_ = value; });
}

void RectTransform::SetAnchorMax(Vector2 value) {
  Modify([&] { anchorMax_ = value; });
}

void RectTransform::SetPivot(Vector2 value) {
  Modify([&] { pivot_ = value; });
}

Vector2 RectTransform::AnchoredPosition() const {
  UpdateLayout();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
  Modify([&] { anchoredPosition_ = value; });
}

void RectTransform::SetSizeDelta(Vector2 value) {
  Modify([&] { sizeDelta_ = value; });
}

// The part of the size spanned by the anchors cancels out, so the parent's rectangle isn't needed.
Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }

Vector2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + sizeDelta_ * (Vector2(1, 1) - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 value) {
  Modify([&] {
    // The pivot takes the share of the shift that holds the opposite edge still. With pivot 0.5,
    // size delta 100 and position 0, the minimum is -50; setting -30 gives offset 20, size delta
    // 80 and position 10, so the maximum stays at 50.
    const Vector2 offset = value - (anchoredPosition_ - sizeDelta_ * pivot_);
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (Vector2(1, 1) - pivot_);
  });
}

void RectTransform::SetOffsetMax(Vector2 value) {
  Modify([&] {
    // From the same start, setting 70 gives offset 20, size delta 120 and position 10, so the
    // minimum stays at -50.
    const Vector2 offset = value - (anchoredPosition_ + sizeDelta_ * (Vector2(1, 1) - pivot_));
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
  });
}

Rect RectTransform::GetRect() const {
  UpdateLayout();
  return rect_;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = GetRect();
  return {Vector3(r.XMin(), r.YMin(), 0), Vector3(r.XMin(), r.YMax(), 0),
          Vector3(r.XMax(), r.YMax(), 0), Vector3(r.XMax(), r.YMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> corners = GetLocalCorners();
  // Fetched after GetLocalCorners, whose layout pass may move the element and so change this
  // matrix.
  const Matrix4x4& m = LocalToWorldMatrix();
  for (Vector3& c : corners) c = Vector3(m * Vector4(c, 1));
  return corners;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  UpdateLayout();
  return ContainsLaidOut(screenPoint);
}

bool RectTransform::ContainsLaidOut(Vector2 screenPoint) const {
  // The rectangle projects along z to a parallelogram; solve for the point's coordinates along
  // its two edges, which must both lie in [0, 1).
  const Rect& r = rect_;
  const Matrix4x4& m = LocalToWorldMatrix();
  const Vector2 origin = Vector2(m * Vector4(r.XMin(), r.YMin(), 0, 1));
  const Vector2 u = Vector2(m[0]) * r.width;
  const Vector2 v = Vector2(m[1]) * r.height;
  // Zero when the projected edges are parallel or one has no length, as with an edge-on or
  // zero-width element; the divisions below need it nonzero.
  const float det = u.x * v.y - u.y * v.x;
  if (det == 0) return false;
  const Vector2 d = screenPoint - origin;
  const float s = (d.x * v.y - d.y * v.x) / det;
  const float t = (u.x * d.y - u.y * d.x) / det;
  return s >= 0 && s < 1 && t >= 0 && t < 1;
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const {
  // Intersect the line through the screen point along z with the local plane z = 0.
  const Matrix4x4 inverse = WorldToLocalMatrix();
  const Vector3 a = Vector3(inverse * Vector4(screenPoint, 0, 1));
  const Vector3 b = Vector3(inverse * Vector4(screenPoint, 1, 1));
  const float dz = b.z - a.z;
  // Without a change in z along the line there is no single crossing point, and localPoint keeps
  // its old value.
  if (dz == 0) return false;
  const float t = -a.z / dz;
  localPoint = Vector2(a + (b - a) * t);
  return true;
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  const float anchor = end ? 1.0f : 0.0f;
  // With both anchors on one edge the parent spans nothing on this axis, so the size delta is the
  // whole size. Right, inset 10, size 40 and pivot 0.5 give position -30, covering -50 to -10 from
  // that edge.
  Modify([&] {
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    anchoredPosition_[axis] =
        end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
  });
}

void RectTransform::PlaceCell(ObjectId parentId, const Rect& parentRect, Vector2 inset,
                              Vector2 size) {
  // Settles a pending local-position write before the values change, as Modify does, but takes the
  // parent's rectangle from the caller instead of climbing for each cell.
  ApplyLayout(parentId, parentRect);
  anchorMin_ = Vector2(0, 1);
  anchorMax_ = Vector2(0, 1);
  sizeDelta_ = size;
  anchoredPosition_ = Vector2(inset.x + size.x * pivot_.x, -inset.y - size.y * (1 - pivot_.y));
  ApplyLayout(parentId, parentRect);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = axis == Axis::Horizontal ? 0 : 1;
  UpdateLayout();
  Rect parentRect{};
  if (const Transform* parent = Parent())
    if (const RectTransform* p = Of(*parent)) parentRect = p->rect_;
  // Takes off what the anchors already span: size 150 in a parent 200 wide with anchors 0 and 1
  // needs a delta of -50.
  Modify([&] { sizeDelta_[i] = size - parentRect.Size()[i] * (anchorMax_[i] - anchorMin_[i]); });
}

}  // namespace rs
