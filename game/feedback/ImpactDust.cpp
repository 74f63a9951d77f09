/*
 * Emits a burst of particles each time its object is enabled, unless a Unit is found among its
 * parents; the check is made on every enable because a reused effect may hang somewhere else by
 * then.
 */
#include "game/feedback/ImpactDust.h"

#include "game/units/Unit.h"
#include "platform/core/GameObject.h"

namespace rs {

void ImpactDust::Reflect(FieldList<ImpactDust>& f) {
  f.Count("count", &ImpactDust::count, ParticleSystem::kMaxBurstCount);
}

void ImpactDust::Awake() {
  if (ParticleSystem* p = GetGameObject().GetComponent<ParticleSystem>()) particles_ = p;
}

void ImpactDust::OnEnable() {
  ParticleSystem* p = particles_.Get();
  if (!p || GetGameObject().GetComponentInParent<Unit>()) return;
  p->Emit(count);
}

}  // namespace rs
