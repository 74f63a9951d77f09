/*
 * Changes one part of an element's layout at a time: each small setter reads the current vector,
 * replaces one component and writes the whole vector back. SetFullScreen and SetAnchor build on
 * the edge helpers, placing the anchors first and then zeroing offsets measured from them. No
 * state is kept between calls.
 */
#include "framework/ui/RectTransformExtensions.h"

#include "platform/ui/RectTransform.h"

namespace rs {

namespace {

struct AnchorRange {
  float min;
  float max;
};

// Left and Bottom, Middle, Right and Top, and Stretch share their numbers on both axes.
AnchorRange RangeOf(int32_t member) {
  switch (member) {
    case 1:
      return {0.5f, 0.5f};
    case 2:
      return {1.0f, 1.0f};
    case 3:
      return {0.0f, 1.0f};
    default:
      return {0.0f, 0.0f};
  }
}

}  // namespace

RectTransform& RectTransformExtensions::Left(RectTransform& rt, float x) {
  rt.SetOffsetMin(Vector2(x, rt.OffsetMin().y));
  return rt;
}

RectTransform& RectTransformExtensions::Right(RectTransform& rt, float x) {
  // Offsets grow to the right and upwards, so an inset from the right edge is stored negated: 20
  // becomes an x of -20. Top does the same with y.
  rt.SetOffsetMax(Vector2(-x, rt.OffsetMax().y));
  return rt;
}

RectTransform& RectTransformExtensions::Top(RectTransform& rt, float y) {
  rt.SetOffsetMax(Vector2(rt.OffsetMax().x, -y));
  return rt;
}

RectTransform& RectTransformExtensions::Bottom(RectTransform& rt, float y) {
  rt.SetOffsetMin(Vector2(rt.OffsetMin().x, y));
  return rt;
}

void RectTransformExtensions::SetAnchoredPositionX(RectTransform& rt, float x) {
  rt.SetAnchoredPosition(Vector2(x, rt.AnchoredPosition().y));
}

void RectTransformExtensions::SetAnchoredPositionY(RectTransform& rt, float y) {
  rt.SetAnchoredPosition(Vector2(rt.AnchoredPosition().x, y));
}

void RectTransformExtensions::SetWidth(RectTransform& rt, float width) {
  rt.SetSizeDelta(Vector2(width, rt.SizeDelta().y));
}

void RectTransformExtensions::SetHeight(RectTransform& rt, float height) {
  rt.SetSizeDelta(Vector2(rt.SizeDelta().x, height));
}

void RectTransformExtensions::SetFullScreen(RectTransform& rt) {
  rt.SetAnchorMin(Vector2(0, 0));
  rt.SetAnchorMax(Vector2(1, 1));
  Left(rt, 0);
  Top(rt, 0);
  Right(rt, 0);
  Bottom(rt, 0);
  rt.SetAnchoredPosition(Vector2(0, 0));
  // Zero offsets alone do not cover the parent: an element left at scale 0.5 would fill half its
  // width and height.
  rt.SetLocalScale(Vector3(1, 1, 1));
}

void RectTransformExtensions::SetAnchor(RectTransform& rt, HorizontalAnchor horizontal,
                                        VerticalAnchor vertical, bool withPivot) {
  const AnchorRange h = RangeOf(static_cast<int32_t>(horizontal));
  const AnchorRange v = RangeOf(static_cast<int32_t>(vertical));
  rt.SetAnchorMin(Vector2(h.min, v.min));
  rt.SetAnchorMax(Vector2(h.max, v.max));
  // Reads back the anchors just written, so it has to follow both setters: Left with Stretch gives
  // (0, 0)-(0, 1) and a pivot of (0, 0.5).
  if (withPivot) rt.SetPivot((rt.AnchorMin() + rt.AnchorMax()) * 0.5f);
  // On an axis whose anchors coincide the offsets carry the element's extent, and zeroing both
  // would collapse it, so those are left alone.
  if (horizontal == HorizontalAnchor::Stretch) {
    Left(rt, 0);
    Right(rt, 0);
  }
  if (vertical == VerticalAnchor::Stretch) {
    Top(rt, 0);
    Bottom(rt, 0);
  }
}

}  // namespace rs
