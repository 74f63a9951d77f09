#pragma once

#include <string>
#include <vector>

#include "game/units/PathSets.h"
#include "game/units/UnitPath.h"
#include "platform/core/Component.h"
#include "platform/core/MulticastAction.h"
#include "platform/render/Animator.h"
#include "platform/routines/Routine.h"

namespace rs {

class Transform;

/// Base of every actor of the stage: its life flag and death notification, its start pose, its
/// animator and the routine that rides it along its path segment by segment.
class Unit : public Component {
 public:
  /// True after Init, false after Die; false before the first Init.
  bool IsAlive() const { return alive; }
  /// Raised by Die.
  MulticastAction<> DieAction;
  /// Raised when the unit is played, before its reset and its ride start.
  MulticastAction<> ActivateAction;
  /// Raised when the ride has reached the path's last point, before OnPathEnd.
  MulticastAction<> PathEndAction;

  /// What watches every unit beside the game (the run's trace and counts): called with the unit
  /// at the start of its creation step, so that its listeners come before any other. Set once by
  /// the game's registration and the same for every engine, as the component registry is; null
  /// (the default) watches nothing.
  using Watcher = void (*)(Unit& unit);
  static void SetWatcher(Watcher watcher);

  /// May the unit leave the point it has just reached? Base: always.
  virtual bool CanLeavePoint();
  /// Creation step: hands the unit to the watcher, then takes the own transform and the first
  /// active animator at or below it.
  void Awake() override;
  /// Back to the start of the path: re-activates the object (stopping its routines), puts it at
  /// the path's first point and marks it alive.
  virtual void Init();
  /// Raises ActivateAction, then Init and a new path routine.
  virtual void Play();
  /// Called once when the routine has reached the last point. Base: nothing.
  virtual void OnPathEnd();
  /// Fires at most one due activate set and one due animation set, strictly in stored order.
  virtual void UpdateProgress(float progress);
  /// Base: sets the animator trigger `name`.
  virtual void PlayAnimation(const std::string& name);

  /// Takes the path, detaches its object keeping its world pose, and records its first pose.
  void SetPath(UnitPath& path);
  /// Clears the alive flag and raises DieAction; the unit's routines go on.
  void Die();
  /// How far along its path the unit has come by distance along the straight lines between its
  /// points: 0 at the first point (and before any ride), 1 at the last. Points are read where
  /// they stand now; a path without length or without points gives 0.
  float PathProgress() const;

  static void Reflect(FieldList<Unit>& f);

 protected:
  /// Rides the path from `pathIndex`; its first step runs inside the call that starts it.
  Routine FollowPathRoutine();

  float moveSpeed = 1;
  Transform* cachedTransform = nullptr;  // the unit's own transform, lives as long as the unit
  Handle<Animator> animator;
  Handle<UnitPath> path;
  int pathIndex = 0;
  /// How far the unit is along the segment from point `pathIndex`, as its move curve placed it.
  float segmentFactor = 0;
  /// The activate sets of the segment in progress, read from its end point now; null before
  /// the first segment or once that point is gone. Not to be kept across a wait.
  const std::vector<ActivateSet>* SegmentActivateSets() const {
    const UnitPathPoint* end = segmentEnd.Get();
    return end ? &end->ActivateSets() : nullptr;
  }
  /// The animation sets of the segment in progress, as SegmentActivateSets.
  const std::vector<AnimationSet>* SegmentAnimationSets() const {
    const UnitPathPoint* end = segmentEnd.Get();
    return end ? &end->AnimationSets() : nullptr;
  }

  /// The point the segment in progress ends at; its sets are the segment's. Unset before the
  /// first segment.
  Handle<UnitPathPoint> segmentEnd;
  int activateIndex = -1;
  int animationIndex = -1;

 private:
  /// Ends the ride with a warning: the path or one of its points was destroyed.
  void StopRiding();

  bool alive = false;
  Vector3 startPosition{0, 0, 0};
  Quaternion startRotation{1, 0, 0, 0};
};

}  // namespace rs
