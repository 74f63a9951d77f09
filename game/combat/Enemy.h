#pragma once

#include "game/combat/CollisionDetector.h"
#include "game/units/Unit.h"

namespace rs {

/// A stage unit that rides its own path when activated, attacks at the end (each attack kills
/// the player half a second later) and dies when hit, pinned to a wall if its detector touches
/// one while knocked back.
class Enemy : public Unit {
 public:
  /// Raised when the enemy accepts a hit, before its death starts.
  MulticastAction<> HitAction;
  /// Raised when a living enemy dies (knocked down or pinned), after DieAction; not for a Die
  /// of an enemy that was dead already.
  MulticastAction<> KilledAction;
  /// Raised half a second after each "Attack" unless the enemy was stopped meanwhile (a hit, a
  /// reset): the attack lands, and whoever holds the player kills it.
  MulticastAction<> AttackLandAction;

  /// The unit's creation step, then finds the wall detector and listens to it.
  void Awake() override;
  /// Takes the path found on the enemy's object or below.
  void Start() override;
  /// Back to the start pose, alive and not hit, with the wall detector off.
  void Init() override;
  /// Starts attacking.
  void OnPathEnd() override;
  /// Stops everything the enemy was doing, turns it to face the shot and starts its death;
  /// false when it was already hit.
  bool Hit(Vector3 direction);
  bool IsHit() const { return isHit; }

  static void Reflect(FieldList<Enemy>& f);

 protected:
  float startAttackDelay = 0;
  float attackInterval = 2;

 private:
  Routine DeathRoutine(Vector3 direction);
  Routine StartAttackRoutine();
  void OnDetectWall(GameObject& other);
  /// Die, raising KilledAction only when the enemy was alive.
  void DieOnce();

  bool isHit = false;
  bool pinned = false;  // a wall report has pinned the enemy since the last Init
  Handle<CollisionDetector> wallDetector;
};

/// A stage unit that only plays "Completed" when activated; it is never hit and never dies.
class Hostage : public Unit {
 public:
  /// Restarts the hostage's object (and so its animator); pose and alive flag stay as they are.
  void Init() override;
  /// Raises ActivateAction and sets the trigger "Completed".
  void Play() override;
};

}  // namespace rs
