/*
 * Fits an element into its parent's rectangle by shrinking it and then shifting it. Awake records
 * the authored scale and position, and each Fit starts again from those values, so results do not
 * build up from one fit to the next. LateUpdate compares the parent's size with the one stored by
 * the last fit and refits when they differ.
 */
#include "framework/ui/FitInParent.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace rs {
namespace {

// How far [low, high] must move to lie inside [min, max]; centred when it is the longer.
float ShiftInside(float low, float high, float min, float max) {
  // Moving [-60, 60] into [-50, 40] gives (-50 + 40 + 60 - 60) / 2 = -5, so both centres end at -5
  // and the overhang is equal on each side.
  if (high - low > max - min) return (min + max - low - high) * 0.5f;
  if (low < min) return min - low;
  if (high > max) return max - high;
  return 0;
}

// The factor that brings `length` down to `room`; 1 when it fits already.
float ShrinkToFit(float length, float room) {
  // A length of 200 in a room of 150 gives 0.75. Zero or negative lengths return 1, which also
  // keeps the division below away from zero; a room made negative by a large margin gives 0.
  if (length <= room || length <= 0) return 1;
  return std::max(room, 0.0f) / length;
}

}  // namespace

void FitInParent::Reflect(FieldList<FitInParent>& f) { f.Field("margin", &FitInParent::margin); }

RectTransform* FitInParent::Element() const { return RectTransform::Of(GetTransform()); }

void FitInParent::Awake() {
  // Recorded before the first fit, which would otherwise overwrite the authored values.
  if (RectTransform* element = Element()) {
    authoredPosition_ = element->AnchoredPosition();
    authoredScale_ = element->LocalScale();
  }
  Fit();
}

void FitInParent::OnEnable() { Fit(); }

void FitInParent::LateUpdate() {
  const Transform* parent = GetTransform().Parent();
  const RectTransform* parentRect = parent ? RectTransform::Of(*parent) : nullptr;
  // A margin changed at run time does not trigger this test; it takes effect at the next fit.
  if (parentRect && parentRect->GetRect().Size() != fittedParentSize_) Fit();
}

void FitInParent::Fit() {
  RectTransform* element = Element();
  Transform* parent = GetTransform().Parent();
  const RectTransform* parentRect = parent ? RectTransform::Of(*parent) : nullptr;
  if (!element || !parentRect) return;
  const Rect room = parentRect->GetRect();
  fittedParentSize_ = room.Size();

  // The authored state is restored before measuring, so an element shrunk for a small parent grows
  // back when the parent does.
  element->SetLocalScale(authoredScale_);
  element->SetAnchoredPosition(authoredPosition_);
  const Rect own = element->GetRect();
  const Vector2 authoredSize(own.width * authoredScale_.x, own.height * authoredScale_.y);
  const float roomWidth = room.width - 2 * margin;
  const float roomHeight = room.height - 2 * margin;
  // The tighter axis decides for both: factors of 0.8 across and 0.5 down scale the element by 0.5
  // and keep its proportions.
  const float shrink =
      std::min(ShrinkToFit(authoredSize.x, roomWidth), ShrinkToFit(authoredSize.y, roomHeight));
  if (shrink < 1) element->SetLocalScale(authoredScale_ * shrink);

  // The element's extent in the parent's space, its pivot at its local position.
  const Vector3 at = element->LocalPosition();
  // Read again after shrinking, so the edges below are those of the reduced element.
  const Vector3 scale = element->LocalScale();
  const float left = at.x + own.XMin() * scale.x, right = at.x + own.XMax() * scale.x;
  const float bottom = at.y + own.YMin() * scale.y, top = at.y + own.YMax() * scale.y;
  const Vector2 shift(ShiftInside(left, right, room.XMin() + margin, room.XMax() - margin),
                      ShiftInside(bottom, top, room.YMin() + margin, room.YMax() - margin));
  if (shift.x != 0 || shift.y != 0) element->SetAnchoredPosition(authoredPosition_ + shift);
}

}  // namespace rs
