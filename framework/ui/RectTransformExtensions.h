#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "platform/core/Reflection.h"

namespace rs {

class RectTransform;

/// Horizontal anchor presets for RectTransformExtensions::SetAnchor.
enum class HorizontalAnchor : int32_t { Left = 0, Middle = 1, Right = 2, Stretch = 3 };
/// Vertical anchor presets for RectTransformExtensions::SetAnchor.
enum class VerticalAnchor : int32_t { Bottom = 0, Middle = 1, Top = 2, Stretch = 3 };

/// Small operations on rectangular elements: edge offsets, one-component setters, a full-screen
/// stretch and anchor presets. Positive values given to Right and Top move those edges inwards,
/// like Left and Bottom.
class RectTransformExtensions {
 public:
  RectTransformExtensions() = delete;

  /// Lower-left offset = (x, unchanged y): the left edge `x` units right of its anchor.
  static RectTransform& Left(RectTransform& rt, float x);
  /// Upper-right offset = (-x, unchanged y): the right edge `x` units left of its anchor.
  static RectTransform& Right(RectTransform& rt, float x);
  /// Upper-right offset = (unchanged x, -y): the top edge `y` units below its anchor.
  static RectTransform& Top(RectTransform& rt, float y);
  /// Lower-left offset = (unchanged x, y): the bottom edge `y` units above its anchor.
  static RectTransform& Bottom(RectTransform& rt, float y);

  /// Replaces the x of the anchored position.
  static void SetAnchoredPositionX(RectTransform& rt, float x);
  /// Replaces the y of the anchored position.
  static void SetAnchoredPositionY(RectTransform& rt, float y);
  /// Replaces the x of the size delta.
  static void SetWidth(RectTransform& rt, float width);
  /// Replaces the y of the size delta.
  static void SetHeight(RectTransform& rt, float height);

  /// Anchors (0, 0)-(1, 1), then Left, Top, Right and Bottom 0 in that order, anchored position
  /// (0, 0) and local scale (1, 1, 1): the element covers its parent exactly. The rotation is
  /// left as it is.
  static void SetFullScreen(RectTransform& rt);

  /// Anchors from the presets (Left/Bottom 0-0, Middle 0.5-0.5, Right/Top 1-1, Stretch 0-1, any
  /// other value 0-0): minimum anchor first, then maximum; with `withPivot` the pivot becomes
  /// the anchors' midpoint. A stretched axis then gets zero offsets on both of its edges.
  static void SetAnchor(RectTransform& rt, HorizontalAnchor horizontal, VerticalAnchor vertical,
                        bool withPivot);
};

template <>
struct EnumNames<HorizontalAnchor> {
  static const std::array<std::pair<const char*, HorizontalAnchor>, 4>& Names() {
    static const std::array<std::pair<const char*, HorizontalAnchor>, 4> names{{
        {"Left", HorizontalAnchor::Left},
        {"Middle", HorizontalAnchor::Middle},
        {"Right", HorizontalAnchor::Right},
        {"Stretch", HorizontalAnchor::Stretch},
    }};
    return names;
  }
};

template <>
struct EnumNames<VerticalAnchor> {
  static const std::array<std::pair<const char*, VerticalAnchor>, 4>& Names() {
    static const std::array<std::pair<const char*, VerticalAnchor>, 4> names{{
        {"Bottom", VerticalAnchor::Bottom},
        {"Middle", VerticalAnchor::Middle},
        {"Top", VerticalAnchor::Top},
        {"Stretch", VerticalAnchor::Stretch},
    }};
    return names;
  }
};

}  // namespace rs
