#pragma once

#include "platform/core/Component.h"
#include "platform/render/ParticleSystem.h"

namespace rs {

/// The dust an impact kicks up from scenery: when its effect shows, the particle system on its
/// object bursts `count` particles, unless the effect hangs on a unit (an impact pinned to an
/// enemy shows when the enemy dies, and bodies give no dust).
class ImpactDust : public Component {
 public:
  /// Takes the particle system.
  void Awake() override;
  /// Bursts, away from units.
  void OnEnable() override;

  /// Editor field: count.
  static void Reflect(FieldList<ImpactDust>& f);

  int count = 8;

 private:
  Handle<ParticleSystem> particles_;
};

}  // namespace rs
