#pragma once

#include "platform/core/MathFields.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector.h"

namespace rs {

/// An axis-aligned rectangle given by its lower-left corner and its size, in the units of the
/// space it lives in (a rectangular element's local space, or screen pixels).
struct Rect {
  /// Lower-left corner and size.
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  /// Lower-left corner.
  Vector2 Min() const { return {x, y}; }
  /// Upper-right corner.
  Vector2 Max() const { return {x + width, y + height}; }
  /// Width and height.
  Vector2 Size() const { return {width, height}; }
  /// The middle point.
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Edges: left, bottom, right, top.
  float XMin() const { return x; }
  float YMin() const { return y; }
  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  /// True for a point on the lower or left edge or inside; the upper and right edges are
  /// outside, so neighbouring rectangles never both contain a point.
  bool Contains(Vector2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

/// Rectangles are authored as [x, y, width, height].
template <>
struct FieldTraits<Rect> {
  static void Read(Rect& out, const nlohmann::json& v, FieldReader& r) {
    detail::ReadFloats(&out.x, 4, v, r);
  }
  static void Copy(Rect& out, const Rect& in, const CloneMap&) { out = in; }
};

}  // namespace rs
