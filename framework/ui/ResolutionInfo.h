#pragma once

#include "platform/core/Reflection.h"
#include "platform/math/Vector.h"

namespace rs {

class RectTransform;
class Transform;

/// One screen class's overrides of an element's placement; every value of 0 (each component of
/// a vector on its own) leaves that part of the element as it is.
struct ResolutionInfo {
  /// Anchored position.
  Vector2 Pos{0, 0};
  /// Uniform local scale.
  float Scale = 0;
  /// Size delta.
  Vector2 Size{0, 0};
  /// x: left edge offset, y: right edge offset.
  Vector2 OffsetHorizontal{0, 0};
  /// x: top edge offset, y: bottom edge offset.
  Vector2 OffsetVertical{0, 0};

  /// Applies the non-zero values in order: position, scale, size, then the left, right, top and
  /// bottom edges. Without a rectangular element the position goes to the local position
  /// (x, y, 0) and the size and edges, which only an element has, are left out.
  void ApplyTo(Transform& transform, RectTransform* rect) const;

  /// Record fields: Pos, Scale, Size, OffsetHorizontal, OffsetVertical.
  static void Reflect(FieldList<ResolutionInfo>& f);

  friend bool operator==(const ResolutionInfo&, const ResolutionInfo&) = default;
};

/// The screen class of the running device, in the order the layout components test them; None
/// when no class holds (no screen data).
enum class ScreenClass { None, Standard, Galaxy, GalaxyTab, Ipad };

/// The first class that holds, testing Standard, Galaxy, GalaxyTab, then Ipad.
ScreenClass CurrentScreenClass();

}  // namespace rs
