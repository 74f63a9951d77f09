#pragma once

#include <array>

#include "platform/core/Action.h"
#include "platform/core/Component.h"
#include "platform/core/MathFields.h"
#include "platform/core/MulticastAction.h"
#include "platform/physics/RaycastHit.h"

namespace rs {

/// A shot: flies along its forward axis in the fixed step, sweeping a ray over its last move;
/// unit contacts go to the shooter's hit test, and each accepted contact leaves a pooled impact
/// effect (at once on scenery, when the enemy dies on a unit).
class Bullet : public Component {
 public:
  /// The shooter's hit test: the object touched and the flight direction; true accepts. Tied
  /// to the shooter: once the shooter is gone every unit contact is refused.
  Action<bool(GameObject&, Vector3)> HitUnitAction;
  /// Towards the target; only its direction matters.
  Vector3 Direction{0, 0, 0};
  float speed = 0;
  float lifeDuration = 1;
  /// The impact effect template; carries a particle system.
  Handle<GameObject> impactParticle;

  void Awake() override;
  void OnEnable() override;
  /// Turns the bullet toward its position + Direction.
  void Start() override;
  /// Moves, ages and sweeps.
  void FixedUpdate() override;

  /// Handles a contact found by the sweep.
  void OnHit(GameObject& hitObject, Vector3 normal);
  /// Takes the impact effect from the pool and places it.
  void SpawnImpact(Vector3 normal, GameObject& hitObject, bool onUnit);
  /// Shows the impact effect and hands it back to the pool after 2 s.
  void ReleaseImpact();
  /// The hit enemy's death: shows the impact effect pinned to it.
  void OnTargetDie() { ReleaseImpact(); }
  /// The enemy's death listener that bullets add: each hit replaces the one an earlier bullet
  /// left and keeps every other listener of the enemy.
  static const ListenerKey kImpactReleaseListener;

  static void Reflect(FieldList<Bullet>& f);

 private:
  /// Shows the effect and returns it to the pool; empties the handle so it is released once.
  static void Release(Handle<GameObject>& impact);

  float lifeTimer = 0;
  bool hasHit = false;
  Transform* cachedTransform = nullptr;
  Vector3 prevPosition{0, 0, 0};
  std::array<RaycastHit, 5> hitBuffer;
  Handle<GameObject> impactInstance;
};

}  // namespace rs
