/*
 * Turns the screen's size and density into one canvas scale factor. Awake links the scaler to the
 * canvas on its object, which then asks ScaleFactorFor; the settings are part of the compared
 * cache key, so setters need not reset the cache.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace rs {

void CanvasScaler::Reflect(FieldList<CanvasScaler>& f) {
  f.Field("uiScaleMode", &CanvasScaler::uiScaleMode_);
  f.Field("referenceResolution", &CanvasScaler::referenceResolution_);
  f.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight_);
  f.Field("screenMatchMode", &CanvasScaler::screenMatchMode_);
  f.Field("scaleFactor", &CanvasScaler::scaleFactor_);
}

void CanvasScaler::Awake() {
  if (Canvas* canvas = GetGameObject().GetComponent<Canvas>()) {
    canvas->scaler_ = this;
    // The canvas may have been laid out with its own factor before this link existed, so it is
    // laid out again.
    canvas->GetRectTransform().UpdateLayout();
  }
}

float CanvasScaler::ScaleFactorFor(Vector2 screenSize, float dpi) const {
  const Inputs inputs{
      screenSize,       dpi,         uiScaleMode_, referenceResolution_, matchWidthOrHeight_,
      screenMatchMode_, scaleFactor_};
  // Zero marks an empty cache; Compute returns only positive factors.
  if (cachedFactor_ > 0 && inputs == cachedInputs_) return cachedFactor_;
  cachedInputs_ = inputs;
  cachedFactor_ = Compute(screenSize, dpi);
  return cachedFactor_;
}

float CanvasScaler::Compute(Vector2 screenSize, float dpi) const {
  float factor = 1;
  switch (uiScaleMode_) {
    case ScaleMode::ConstantPixelSize:
      factor = scaleFactor_;
      break;
    case ScaleMode::ConstantPhysicalSize:
      factor = dpi / 72.0f;
      break;
    case ScaleMode::ScaleWithScreenSize: {
      if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1;
      const Vector2 ratio = screenSize / referenceResolution_;
      switch (screenMatchMode_) {
        case ScreenMatchMode::MatchWidthOrHeight: {
          // Blending logarithms lets opposite ratios cancel: 2 and 0.5 at match 0.5 give logs 1
          // and -1, so the factor is 1, where a plain average would give 1.25.
          const float logWidth = std::log2(ratio.x);
          const float logHeight = std::log2(ratio.y);
          factor = std::pow(2.0f, Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight_));
          break;
        }
        case ScreenMatchMode::Expand:
          factor = std::min(ratio.x, ratio.y);
          break;
        case ScreenMatchMode::Shrink:
          factor = std::max(ratio.x, ratio.y);
          break;
      }
      break;
    }
  }
  // A zero dpi, for example, ends here as 1, so callers can divide by the result.
  return factor > 0 && std::isfinite(factor) ? factor : 1;
}

}  // namespace rs
