#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector.h"

namespace rs {

class RectTransform;

/// Keeps its element inside its parent's rectangle, `margin` clear of every edge: scaled down
/// uniformly (never up) until it fits, then moved the least that brings it inside. An element
/// that fits as authored keeps its authored scale and position exactly. Applied at creation, on
/// each activation and after any frame in which the parent's size changed, so a screen of
/// another shape (a landscape phone, a tablet) gets the same layout made smaller.
class FitInParent : public Component {
 public:
  /// Records the authored scale and anchored position, then fits.
  void Awake() override;
  /// Fits again: the screen may have changed shape while the element was hidden.
  void OnEnable() override;
  /// Fits again when the parent's size has changed since the last fit.
  void LateUpdate() override;
  /// Fits now. On an object without an element, or under a parent without one, it does nothing.
  void Fit();

  /// Editor field: margin.
  static void Reflect(FieldList<FitInParent>& f);

  /// Space kept clear inside each edge of the parent, in the parent's units.
  float margin = 0;

 private:
  RectTransform* Element() const;

  Vector2 authoredPosition_{0, 0};
  Vector3 authoredScale_{1, 1, 1};
  Vector2 fittedParentSize_{-1, -1};
};

}  // namespace rs
