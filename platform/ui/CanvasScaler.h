#pragma once

#include <array>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector.h"

namespace rs {

/// How a CanvasScaler turns the screen into a scale factor.
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
/// How ScaleWithScreenSize fits the reference resolution to a screen of another shape.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

/// Sets the scale factor of the canvas on the same object, so that a layout authored for a
/// reference resolution fits screens of other sizes.
class CanvasScaler : public Component {
 public:
  /// ScaleWithScreenSize by default.
  ScaleMode UiScaleMode() const { return uiScaleMode_; }
  void SetUiScaleMode(ScaleMode mode) { uiScaleMode_ = mode; }
  /// The screen size the layout was authored for; (1080, 1920) by default.
  Vector2 ReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
  /// 0 fits the width, 1 the height, values between blend the two on a log scale.
  float MatchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float match) { matchWidthOrHeight_ = match; }
  /// MatchWidthOrHeight by default.
  ScreenMatchMode GetScreenMatchMode() const { return screenMatchMode_; }
  void SetScreenMatchMode(ScreenMatchMode mode) { screenMatchMode_ = mode; }
  /// The factor used by ConstantPixelSize; 1 by default.
  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor) { scaleFactor_ = factor; }

  /// The scale factor for a screen of that size and density: ScaleWithScreenSize blends
  /// log2(width ratio) and log2(height ratio) by the match (or takes the smaller or larger
  /// ratio for Expand and Shrink); ConstantPhysicalSize keeps one canvas unit one point
  /// (dpi / 72). A reference side or a factor that is not positive gives 1.
  float ScaleFactorFor(Vector2 screenSize, float dpi) const;

  /// Tells the canvas on the same object that its factor now comes from here.
  void Awake() override;

  /// Editor fields: uiScaleMode, referenceResolution, matchWidthOrHeight, screenMatchMode,
  /// scaleFactor.
  static void Reflect(FieldList<CanvasScaler>& f);

 private:
  struct Inputs {
    Vector2 screenSize;
    float dpi;
    ScaleMode mode;
    Vector2 reference;
    float match;
    ScreenMatchMode matchMode;
    float constantFactor;
    friend bool operator==(const Inputs&, const Inputs&) = default;
  };
  float Compute(Vector2 screenSize, float dpi) const;

  ScaleMode uiScaleMode_ = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution_{1080, 1920};
  float matchWidthOrHeight_ = 0;
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float scaleFactor_ = 1;
  // The last answer, as every element's layout asks for it again.
  mutable Inputs cachedInputs_{};
  mutable float cachedFactor_ = 0;
};

template <>
struct EnumNames<ScaleMode> {
  static const std::array<std::pair<const char*, ScaleMode>, 3>& Names() {
    static const std::array<std::pair<const char*, ScaleMode>, 3> names{{
        {"ConstantPixelSize", ScaleMode::ConstantPixelSize},
        {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize},
        {"ConstantPhysicalSize", ScaleMode::ConstantPhysicalSize},
    }};
    return names;
  }
};

template <>
struct EnumNames<ScreenMatchMode> {
  static const std::array<std::pair<const char*, ScreenMatchMode>, 3>& Names() {
    static const std::array<std::pair<const char*, ScreenMatchMode>, 3> names{{
        {"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
        {"Expand", ScreenMatchMode::Expand},
        {"Shrink", ScreenMatchMode::Shrink},
    }};
    return names;
  }
};

}  // namespace rs
