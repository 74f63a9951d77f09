#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace rs {

class GameObject;

/// An element group: an opacity applied to the element it is on and everything below it,
/// multiplied with the groups further up.
class CanvasGroup : public Component {
 public:
  /// The group's opacity in [0, 1]; 1 by default.
  float Alpha() const { return alpha_; }
  /// Sets the opacity, clamped to [0, 1].
  void SetAlpha(float alpha);

  /// The product of the alphas of the enabled groups on `object` and its ancestors; 1 without
  /// groups.
  static float InheritedAlpha(const GameObject& object);

  /// Registers with its element, so graphics below find the group without searching.
  void Awake() override;
  void OnDestroy() override;

  /// Editor fields: alpha.
  static void Reflect(FieldList<CanvasGroup>& f);

 private:
  float alpha_ = 1;
};

}  // namespace rs
