#pragma once

#include "platform/core/Reflection.h"

namespace rs {

/// Insets of the four edges of a rectangle, in whole units.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  /// Left plus right, and top plus bottom.
  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }

  friend bool operator==(const RectOffset&, const RectOffset&) = default;

  /// Editor fields: left, right, top, bottom.
  static void Reflect(FieldList<RectOffset>& f) {
    f.Field("left", &RectOffset::left);
    f.Field("right", &RectOffset::right);
    f.Field("top", &RectOffset::top);
    f.Field("bottom", &RectOffset::bottom);
  }
};

}  // namespace rs
