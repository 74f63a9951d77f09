/*
 * Moves a unit along its path and fires the activations and animations authored on each segment.
 * SetPath records the path and its start pose, Play resets the unit and starts the routine, and
 * the routine poses the unit each frame before passing the time ratio to UpdateProgress. The
 * routine, the progress sums and the resets share pathIndex and segmentFactor, so these two have
 * to change together. SetPath has to come before Play, or the routine ends with a warning.
 */
#include "game/units/Unit.h"

#include "framework/services/TimeExtensions.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace rs {
namespace {

// One slot for the whole program, initialised on first use and so ready however early SetWatcher
// is called.
Unit::Watcher& CurrentWatcher() {
  static Unit::Watcher watcher = nullptr;
  return watcher;
}

}  // namespace

void Unit::SetWatcher(Watcher watcher) { CurrentWatcher() = watcher; }

void Unit::Reflect(FieldList<Unit>& f) { f.Field("moveSpeed", &Unit::moveSpeed); }

bool Unit::CanLeavePoint() { return true; }

void Unit::Awake() {
  if (Watcher watcher = CurrentWatcher()) watcher(*this);
  cachedTransform = &GetTransform();
  animator = GetGameObject().GetComponentInChildren<Animator>();
}

void Unit::Init() {
  // Switching the object off ends the routine of an earlier ride, which would otherwise go on
  // moving the same transform beside the new one.
  GetGameObject().SetActive(false);
  GetGameObject().SetActive(true);
  pathIndex = 0;
  segmentFactor = 0;
  cachedTransform->SetPositionAndRotation(startPosition, startRotation);
  alive = true;
}

void Unit::Play() {
  ActivateAction.Invoke();
  Init();
  // Has to follow Init, whose deactivation would stop a routine started earlier and whose reset
  // supplies the index the ride begins from.
  StartCoroutine(FollowPathRoutine());
}

void Unit::OnPathEnd() {}

void Unit::UpdateProgress(float progress) {
  // The segment's end point is looked up only while it has sets left to reach: most segments
  // have none, and the lookup reads the point every frame.
  const std::vector<ActivateSet>* activateSets =
      activateIndex != -1 ? SegmentActivateSets() : nullptr;
  // The index moves only when a set fires, so a set waits for those stored before it. With sets at
  // 0.5 and 0.2, a call with 0.5 fires the first and the next call fires the second.
  if (activateSets && activateIndex < static_cast<int>(activateSets->size())) {
    const ActivateSet& set = (*activateSets)[activateIndex];
    if (set.Progress <= progress) {
      if (Unit* unit = set.Unit.Get()) unit->Play();
      activateIndex += 1;
    }
  }
  // Read again: activating a unit runs its code, which may change the scene.
  const std::vector<AnimationSet>* animationSets =
      animationIndex != -1 ? SegmentAnimationSets() : nullptr;
  if (animationSets && animationIndex < static_cast<int>(animationSets->size())) {
    const AnimationSet& set = (*animationSets)[animationIndex];
    if (set.Progress <= progress) {
      PlayAnimation(AnimationName(set.AnimationType));
      animationIndex += 1;
    }
  }
}

void Unit::PlayAnimation(const std::string& name) {
  if (Animator* a = animator.Get()) a->SetTrigger(name);
}

void Unit::SetPath(UnitPath& newPath) {
  path = newPath;
  newPath.GetTransform().SetParent(nullptr, true);
  // The path needs at least one point by now: at(0) throws on an empty list.
  const UnitPathPoint& first = *newPath.Points().at(0);
  startPosition = first.Position();
  startRotation = first.Rotation();
}

void Unit::Die() {
  // Cleared before the notification, so that listeners asking IsAlive already get false.
  alive = false;
  if (DieAction) DieAction.Invoke();
}

// Each turn of the outer loop rides one segment. With three points, indices 0 and 1 are ridden and
// index 2 ends the ride.
Routine Unit::FollowPathRoutine() {
  // Played before it was given a path (a press before the first reset): nothing to ride.
  if (!path || path->Points().empty()) {
    Log::Warning("Unit " + GetGameObject().Path() + " has no path to follow");
    co_return;
  }
  const Clock& clock = Time();
  // The path and its points are other components: they are held by handle and read again after
  // every wait, since any of them may be destroyed while the unit waits.
  while (true) {
    const UnitPath* p = path.Get();
    if (!p) {
      StopRiding();
      co_return;
    }
    const int lastPathIndex = static_cast<int>(p->Points().size()) - 1;
    if (pathIndex == lastPathIndex) {
      PathEndAction.Invoke();
      OnPathEnd();
      co_return;
    }
    const Handle<UnitPathPoint> from = p->Points()[pathIndex];
    const Handle<UnitPathPoint> to = p->Points()[pathIndex + 1];
    if (!from || !to) {
      StopRiding();
      co_return;
    }
    float curTime = 0;
    float maxTime = to->MoveTime();
    // A move time of 0 means constant speed: 6 units at a moveSpeed of 2 take 3 seconds.
    if (maxTime == 0) maxTime = Distance(from->Position(), to->Position()) / moveSpeed;
    segmentEnd = to;
    activateIndex = to->ActivateSets().empty() ? -1 : 0;
    animationIndex = to->AnimationSets().empty() ? -1 : 0;
    // Copied now, because the point may be gone once the wait at its end is over.
    const float startDelayTime = to->StartDelayTime();

    while (curTime < maxTime) {
      const UnitPathPoint* curPathPoint = from.Get();
      const UnitPathPoint* nextPathPoint = to.Get();
      if (!curPathPoint || !nextPathPoint) {
        StopRiding();
        co_return;
      }
      // Poses are read every frame: a moved point moves the path.
      const Transform& curPoint = curPathPoint->GetTransform();
      const Transform& nextPoint = nextPathPoint->GetTransform();
      const float timeRatio = curTime / maxTime;
      const float moveFactor = Mathf::Clamp01(nextPathPoint->MoveCurve().Evaluate(timeRatio));
      segmentFactor = moveFactor;
      const float rotateFactor = Mathf::Clamp01(nextPathPoint->RotateCurve().Evaluate(timeRatio));
      cachedTransform->SetPositionAndRotation(
          Lerp(curPoint.Position(), nextPoint.Position(), moveFactor),
          Lerp(curPoint.Rotation(), nextPoint.Rotation(), rotateFactor));
      co_yield nullptr;
      curTime += clock.DeltaTime();
      // Passes the ratio of the pose just shown, taken before the wait, and it is a share of time
      // rather than of the curve. A 2 second segment at 0.5 second frames reports 0, 0.25, 0.5 and
      // 0.75; the 1 comes after the loop.
      UpdateProgress(timeRatio);
    }
    const UnitPathPoint* end = to.Get();
    if (!end) {
      StopRiding();
      co_return;
    }
    // The last pose in the loop falls short of the full time, so the unit is set exactly on the
    // point here.
    cachedTransform->SetPositionAndRotation(end->Position(), end->Rotation());
    segmentFactor = 1;
    UpdateProgress(1.0f);

    while (!CanLeavePoint()) co_yield nullptr;
    if (startDelayTime != 0) co_yield TimeExtensions::WaitSeconds(startDelayTime);
    // Index and factor change without a wait between them, so PathProgress sees the same distance
    // before and after.
    pathIndex += 1;
    segmentFactor = 0;
  }
}

float Unit::PathProgress() const {
  const UnitPath* p = path.Get();
  if (!p) return 0;
  const auto& points = p->Points();
  float total = 0, done = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const UnitPathPoint* from = points[i].Get();
    const UnitPathPoint* to = points[i + 1].Get();
    // A segment with a destroyed point counts in neither sum.
    if (!from || !to) continue;
    const float length = Distance(from->Position(), to->Position());
    total += length;
    if (static_cast<int>(i) < pathIndex)
      done += length;
    else if (static_cast<int>(i) == pathIndex)
      done += length * segmentFactor;
  }
  // With segments of 4 and 6 units, index 1 and factor 0.5, this gives (4 + 3) / 10 = 0.7.
  return total > 0 ? Mathf::Clamp01(done / total) : 0.0f;
}

void Unit::StopRiding() {
  Log::Warning("Unit " + GetGameObject().Path() +
               " stops riding: its path or a point of it was destroyed");
}

}  // namespace rs
