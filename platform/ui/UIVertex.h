#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace rs {

/// One vertex of a user-interface mesh: position in the element's local space, colour and
/// texture coordinate (v = 0 at the texture's bottom row).
struct UIVertex {
  /// Position in the element's local space.
  Vector3 position{0, 0, 0};
  /// Vertex colour.
  Color color = Color::White();
  /// Texture coordinate.
  Vector2 uv0{0, 0};

  friend bool operator==(const UIVertex&, const UIVertex&) = default;
};

}  // namespace rs
