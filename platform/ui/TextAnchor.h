#pragma once

#include <array>
#include <utility>

#include "platform/core/Reflection.h"

namespace rs {

/// Where content sits in a rectangle: upper, middle or lower row, left, centre or right column.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// 0 for the left column, 0.5 for the centre, 1 for the right.
inline float HorizontalFraction(TextAnchor anchor) { return static_cast<int>(anchor) % 3 * 0.5f; }
/// 0 for the upper row, 0.5 for the middle, 1 for the lower (measured downwards from the top).
inline float VerticalFractionFromTop(TextAnchor anchor) {
  return static_cast<int>(anchor) / 3 * 0.5f;
}

template <>
struct EnumNames<TextAnchor> {
  static const std::array<std::pair<const char*, TextAnchor>, 9>& Names() {
    static const std::array<std::pair<const char*, TextAnchor>, 9> names{{
        {"UpperLeft", TextAnchor::UpperLeft},
        {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},
        {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter},
        {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},
        {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight},
    }};
    return names;
  }
};

}  // namespace rs
