/*
 * Carries a shot from launch to impact and hands its effect back to the pool. Each fixed step
 * moves the bullet, ages it and casts a ray; OnHit asks the shooter about units and accepts
 * scenery outright. Direction and the position must be set before Start, which aims the bullet,
 * because the later steps only fly along its own Z axis.
 */
#include "game/combat/Bullet.h"

#include "framework/services/ObjectManager.h"
#include "game/combat/Enemy.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"

namespace rs {

const ListenerKey Bullet::kImpactReleaseListener{"impact release"};

void Bullet::Reflect(FieldList<Bullet>& f) {
  f.Field("speed", &Bullet::speed);
  f.Field("lifeDuration", &Bullet::lifeDuration);
  f.Field("impactParticle", &Bullet::impactParticle);
}

void Bullet::Awake() {
  cachedTransform = &GetTransform();
  lifeTimer = lifeDuration;
}

void Bullet::OnEnable() { prevPosition = Vector3(0, 0, 0); }

void Bullet::Start() { cachedTransform->LookAt(cachedTransform->Position() + Direction); }

void Bullet::FixedUpdate() {
  const float step = Time().FixedDeltaTime();
  cachedTransform->Translate(Vector3(0, 0, speed * step), Space::Self);
  lifeTimer -= step;
  if (lifeTimer <= 0) GetEngine().Destroy(GetGameObject());

  const Vector3 position = cachedTransform->Position();
  // A zero prevPosition, as OnEnable leaves it, means no step has been measured yet; the first
  // step then gets length 0 and casts nothing.
  if (SqrMagnitude(prevPosition) < 1e-10f) prevPosition = position;
  const Vector3 moved = position - prevPosition;
  const float length = Magnitude(moved);
  // The ray starts at the new position and is as long as the last move: at speed 50 and a 0.02 s
  // step, 1 unit.
  const int hits = length > 0 ? Physics::RaycastNonAlloc(position, moved, hitBuffer, length) : 0;
  if (hits > 0) {
    // Nearest first, until one is taken: a unit the shooter refuses (a hostage) must not hide
    // what lies just behind it in this sweep, since the next sweep starts past it.
    for (int i = 0; i < hits && !hasHit; ++i)
      if (Transform* t = hitBuffer[i].transform.Get())
        OnHit(t->GetGameObject(), hitBuffer[i].normal);
    // prevPosition stays put here, so if every contact was refused the next ray spans both moves,
    // 2 units instead of 1.
    return;
  }
  prevPosition = position;
}

void Bullet::OnHit(GameObject& hitObject, Vector3 normal) {
  if (hasHit) return;
  bool onUnit = false;
  if (hitObject.GetComponentInParent<Unit>()) {
    if (!HitUnitAction(hitObject, cachedTransform->Forward())) return;
    onUnit = true;
  }
  // Set only after acceptance, so a refused unit leaves the bullet flying and able to hit
  // something else.
  hasHit = true;
  if (!impactInstance) SpawnImpact(normal, hitObject, onUnit);
  if (GameObject* impact = impactInstance.Get()) impact->SetActive(false);
  if (onUnit) {
    if (Enemy* enemy = hitObject.GetComponentInParent<Enemy>()) {
      // The listener holds the effect, not the bullet: it runs after the bullet is gone.
      enemy->DieAction.Replace(kImpactReleaseListener,
                               [impact = impactInstance]() mutable { Release(impact); });
    }
  } else {
    ReleaseImpact();
  }
  GetGameObject().SetActive(false);
  GetEngine().Destroy(GetGameObject(), 1.0f);
}

void Bullet::SpawnImpact(Vector3 normal, GameObject& hitObject, bool onUnit) {
  GameObject* prefab = impactParticle.Get();
  if (!prefab) {
    Log::Error("Bullet " + GetGameObject().Path() + " has no impact effect template");
    return;
  }
  GameObject& impact = ObjectManager::Pull(*prefab);
  impactInstance = impact;
  // The effect's negative Z axis faces back along the flight on a unit and along the surface
  // normal on scenery.
  const Vector3 facing = onUnit ? -cachedTransform->Forward() : normal;
  impact.GetTransform().SetPositionAndRotation(cachedTransform->Position() + normal * 0.1f,
                                               FromToRotation(Vector3(0, 0, -1), facing));
  if (auto* particles = impact.GetComponentInChildren<ParticleSystem>(true))
    particles->SetStartSizeZ(onUnit ? 4.0f : 0.5f);
  if (!onUnit) return;
  // Pinned to the enemy's rig, four first children down, so the effect moves with the body.
  Transform* part = &hitObject.GetTransform();
  // Stops early at a part without children, so a shallow rig still gets a parent for the effect.
  for (int depth = 0; depth < 4 && part->ChildCount() > 0; ++depth) part = &part->GetChild(0);
  impact.GetTransform().SetParent(part, true);
}

void Bullet::ReleaseImpact() { Release(impactInstance); }

void Bullet::Release(Handle<GameObject>& impact) {
  GameObject* object = impact.Get();
  if (!object) return;
  impact.Reset();
  object->SetActive(true);
  ObjectManager::ReservePush(*object, 2.0f, false);
}

}  // namespace rs
