/*
 * Applies one of four stored layouts to the object's RectTransform, chosen by the current screen
 * class. Awake finds the transform and calls Init, which packs the matching values into a
 * ResolutionInfo and applies it. This happens at most once per instance, so a later change of
 * screen class has no effect.
 */
#include "framework/ui/RectTransformByResolution.h"

#include "framework/ui/ResolutionInfo.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace rs {

void RectTransformByResolution::Reflect(FieldList<RectTransformByResolution>& f) {
  using R = RectTransformByResolution;
  f.Field("posStandard", &R::posStandard);
  f.Field("scaleStandard", &R::scaleStandard);
  f.Field("sizeStandard", &R::sizeStandard);
  f.Field("offsetHorizontalStandard", &R::offsetHorizontalStandard);
  f.Field("offsetVerticalStandard", &R::offsetVerticalStandard);
  f.Field("posGalaxy", &R::posGalaxy);
  f.Field("scaleGalaxy", &R::scaleGalaxy);
  f.Field("sizeGalaxy", &R::sizeGalaxy);
  f.Field("offsetHorizontalGalaxy", &R::offsetHorizontalGalaxy);
  f.Field("offsetVerticalGalaxy", &R::offsetVerticalGalaxy);
  f.Field("posGalaxyTab", &R::posGalaxyTab);
  f.Field("scaleGalaxyTab", &R::scaleGalaxyTab);
  f.Field("sizeGalaxyTab", &R::sizeGalaxyTab);
  f.Field("offsetHorizontalGalaxyTab", &R::offsetHorizontalGalaxyTab);
  f.Field("offsetVerticalGalaxyTab", &R::offsetVerticalGalaxyTab);
  f.Field("posIpad", &R::posIpad);
  f.Field("scaleIpad", &R::scaleIpad);
  f.Field("sizeIpad", &R::sizeIpad);
  f.Field("offsetHorizontalIpad", &R::offsetHorizontalIpad);
  f.Field("offsetVerticalIpad", &R::offsetVerticalIpad);
}

void RectTransformByResolution::Awake() {
  // Must be set before Init, which reads this handle and gets only one run.
  rectTrans = RectTransform::Of(GetTransform());
  Init();
}

void RectTransformByResolution::Init() {
  if (initialized) return;
  // Set ahead of the checks below, so a missing RectTransform or a screen class of None also uses
  // up the single run.
  initialized = true;
  RectTransform* rect = rectTrans.Get();
  if (!rect) return;
  ResolutionInfo values;
  switch (CurrentScreenClass()) {
    case ScreenClass::Standard:
      // The values are matched by position: position, scale, size, horizontal offset, vertical
      // offset. Each case has to keep this order, as swapping two of the same type would still
      // compile.
      values = {posStandard, scaleStandard, sizeStandard, offsetHorizontalStandard,
                offsetVerticalStandard};
      break;
    case ScreenClass::Galaxy:
      values = {posGalaxy, scaleGalaxy, sizeGalaxy, offsetHorizontalGalaxy, offsetVerticalGalaxy};
      break;
    case ScreenClass::GalaxyTab:
      values = {posGalaxyTab, scaleGalaxyTab, sizeGalaxyTab, offsetHorizontalGalaxyTab,
                offsetVerticalGalaxyTab};
      break;
    case ScreenClass::Ipad:
      values = {posIpad, scaleIpad, sizeIpad, offsetHorizontalIpad, offsetVerticalIpad};
      break;
    // Returns before ApplyTo, so the transform keeps the layout it already had instead of
    // receiving the default-constructed values.
    case ScreenClass::None:
      return;
  }
  values.ApplyTo(*rect, rect);
}

}  // namespace rs
