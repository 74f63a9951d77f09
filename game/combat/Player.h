#pragma once

#include "game/combat/Bullet.h"
#include "game/combat/PlayerCamera.h"
#include "game/units/Unit.h"

namespace rs {

/// The unit the user controls: rides the stage's path, waits at a point while an enemy listed
/// for it lives, shoots where the user taps from alternating hands, and wins at the path's end.
class Player : public Unit {
 public:
  /// Raised when the player's path ends.
  MulticastAction<> FinishAction;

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
