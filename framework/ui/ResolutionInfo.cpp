/*
 * Lays a record of placement overrides over an element and decides which screen class the device
 * belongs to. Because zero means "keep", a record cannot ask for a value of exactly 0. The two
 * parts are independent: a caller picks a record by class, then applies it.
 */
#include "framework/ui/ResolutionInfo.h"

#include "framework/services/DeviceManager.h"
#include "framework/ui/RectTransformExtensions.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace rs {

void ResolutionInfo::Reflect(FieldList<ResolutionInfo>& f) {
  f.Field("Pos", &ResolutionInfo::Pos);
  f.Field("Scale", &ResolutionInfo::Scale);
  f.Field("Size", &ResolutionInfo::Size);
  f.Field("OffsetHorizontal", &ResolutionInfo::OffsetHorizontal);
  f.Field("OffsetVertical", &ResolutionInfo::OffsetVertical);
}

void ResolutionInfo::ApplyTo(Transform& transform, RectTransform* rect) const {
  // Entered when either component is set; the other is filled from the current position, so Pos
  // (0, 40) on an element at (15, 10) gives (15, 40).
  if (Pos.x != 0 || Pos.y != 0) {
    if (rect) {
      const Vector2 current = rect->AnchoredPosition();
      rect->SetAnchoredPosition(
          Vector2(Pos.x != 0 ? Pos.x : current.x, Pos.y != 0 ? Pos.y : current.y));
    } else {
      const Vector3 current = transform.LocalPosition();
      // The z is written as 0, not kept: an object at depth 5 loses it once x or y is overridden.
      transform.SetLocalPosition(
          Vector3(Pos.x != 0 ? Pos.x : current.x, Pos.y != 0 ? Pos.y : current.y, 0));
    }
  }
  if (Scale != 0) transform.SetLocalScale(Vector3(Scale, Scale, Scale));
  if (!rect) return;
  if (Size.x != 0 || Size.y != 0) {
    const Vector2 current = rect->SizeDelta();
    rect->SetSizeDelta(Vector2(Size.x != 0 ? Size.x : current.x, Size.y != 0 ? Size.y : current.y));
  }
  // Edges are written after position and size, so they have the last word on the offsets.
  if (OffsetHorizontal.x != 0) RectTransformExtensions::Left(*rect, OffsetHorizontal.x);
  if (OffsetHorizontal.y != 0) RectTransformExtensions::Right(*rect, OffsetHorizontal.y);
  if (OffsetVertical.x != 0) RectTransformExtensions::Top(*rect, OffsetVertical.x);
  if (OffsetVertical.y != 0) RectTransformExtensions::Bottom(*rect, OffsetVertical.y);
}

ScreenClass CurrentScreenClass() {
  if (DeviceManager::StandardScreen()) return ScreenClass::Standard;
  if (DeviceManager::GalaxyScreen()) return ScreenClass::Galaxy;
  if (DeviceManager::GalaxyTabScreen()) return ScreenClass::GalaxyTab;
  if (DeviceManager::IpadScreen()) return ScreenClass::Ipad;
  return ScreenClass::None;
}

}  // namespace rs
