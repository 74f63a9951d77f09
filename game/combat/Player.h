#pragma once

#include <span>

#include "game/combat/Bullet.h"
#include "game/combat/PlayerCamera.h"
#include "game/units/Unit.h"
#include "platform/core/GameObject.h"

namespace rs {

/// The unit the user controls: rides the stage's path, waits at a point while an enemy listed
/// for it lives, shoots where the user taps from alternating hands, and wins at the path's end.
class Player : public Unit {
 public:
  /// Raised when the player's path ends.
  MulticastAction<> FinishAction;
  /// Raised at the end of each shot, true when it left the right hand: the shot's look and
  /// sound, the trace and the run's count listen here, after the bullet is on its way.
  MulticastAction<bool> ShotAction;

  /// False while any unit listed on the point just reached is alive.
  bool CanLeavePoint() override;
  /// The unit's creation step, then listens to its camera's presses.
  void Awake() override;
  /// The unit's reset, then the next shot comes from the left hand.
  void Init() override;
  /// Raises FinishAction.
  void OnPathEnd() override;
  /// "Run" and "Idle" switch the bool "Run"; other names are ignored.
  void PlayAnimation(const std::string& name) override;

  /// Fires one bullet at the world point from the current hand and tilts the hands toward it.
  void Shoot(Vector3 target);
  /// The bullets' hit test: true once for an enemy listed on the current point.
  bool HitUnit(GameObject& hitObject, Vector3 direction);

  /// The activate sets of the point the player is riding toward or waiting at (empty before
  /// the first segment): the units it may hit now.
  std::span<const ActivateSet> CurrentActivateSets() const {
    const std::vector<ActivateSet>* sets = SegmentActivateSets();
    return sets ? std::span<const ActivateSet>(*sets) : std::span<const ActivateSet>();
  }
  /// True while the player stands on the point its current segment ends at.
  bool AtSegmentEnd() const;
  /// How many of CurrentActivateSets() have fired so far.
  int FiredActivateSets() const {
    if (!SegmentActivateSets()) return 0;
    return activateIndex < 0 ? 0 : activateIndex;
  }

  /// The bullet fired last, while it exists.
  Bullet* LastBullet() const { return lastBullet.Get(); }
  /// The template each shot copies (may be unset in a badly authored scene).
  GameObject* BulletTemplate() const { return bullet.Get(); }

  static void Reflect(FieldList<Player>& f);

 private:
  Routine ResetHandsRoutine();

  Handle<GameObject> bullet;
  Handle<Transform> hands;
  Handle<Transform> shootPointLeft;
  Handle<Transform> shootPointRight;
  float resetHandsDelay = 0.5f;
  float resetHandsTime = 1.0f;
  AnimationCurve resetHandsCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  Handle<PlayerCamera> playerCamera;
  bool useRightHand = false;
  Handle<Bullet> lastBullet;
  Handle<Transform> shootPoint;
  float handsAngle = 0;
  Vector3 aimVector{0, 0, 0};
  RoutineHandle resetHandsRoutine;
};

}  // namespace rs
