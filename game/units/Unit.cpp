#include "game/units/Unit.h"

#include "framework/services/TimeExtensions.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace rs {

void Unit::Reflect(FieldList<Unit>& f) { f.Field("moveSpeed", &Unit::moveSpeed); }

bool Unit::CanLeavePoint() { return true; }

void Unit::Awake() {
  cachedTransform = &GetTransform();
  animator = GetGameObject().GetComponentInChildren<Animator>();
}

void Unit::Init() {
  GetGameObject().SetActive(false);
  GetGameObject().SetActive(true);
  pathIndex = 0;
  cachedTransform->SetPositionAndRotation(startPosition, startRotation);
  alive = true;
}

void Unit::Play() {
  if (Trace::Enabled()) Trace::Emit("activate", {{"unit", Name()}});
  Init();
  StartCoroutine(FollowPathRoutine());
}

void Unit::OnPathEnd() {}

void Unit::UpdateProgress(float progress) {
  if (activateIndex != -1 && activateSets &&
      activateIndex < static_cast<int>(activateSets->size())) {
    const ActivateSet& set = (*activateSets)[activateIndex];
    if (set.Progress <= progress) {
      if (Unit* unit = set.Unit.Get()) unit->Play();
      activateIndex += 1;
    }
  }
  if (animationIndex != -1 && animationSets &&
      animationIndex < static_cast<int>(animationSets->size())) {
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
  const UnitPathPoint& first = *newPath.Points().at(0);
  startPosition = first.Position();
  startRotation = first.Rotation();
}

void Unit::Die() {
  alive = false;
  if (DieAction) DieAction.Invoke();
}

Routine Unit::FollowPathRoutine() {
  // Played before it was given a path (a press before the first reset): nothing to ride.
  if (!path || path->Points().empty()) {
    Log::Warning("Unit " + GetGameObject().Path() + " has no path to follow");
    co_return;
  }
  const auto& pathPoints = path->Points();
  const Clock& clock = Time();
  const int lastPathIndex = static_cast<int>(pathPoints.size()) - 1;
  while (true) {
    if (pathIndex == lastPathIndex) {
      if (Trace::Enabled()) Trace::Emit("path_end", {{"unit", Name()}});
      OnPathEnd();
      co_return;
    }
    const UnitPathPoint& curPathPoint = *pathPoints[pathIndex];
    const UnitPathPoint& nextPathPoint = *pathPoints[pathIndex + 1];
    // Poses are read every frame (a moved point moves the path), through cached transforms.
    const Transform& curPoint = curPathPoint.GetTransform();
    const Transform& nextPoint = nextPathPoint.GetTransform();
    float curTime = 0;
    float maxTime = nextPathPoint.MoveTime();
    if (maxTime == 0)
      maxTime = Distance(curPathPoint.Position(), nextPathPoint.Position()) / moveSpeed;
    activateSets = &nextPathPoint.ActivateSets();
    activateIndex = activateSets->empty() ? -1 : 0;
    animationSets = &nextPathPoint.AnimationSets();
    animationIndex = animationSets->empty() ? -1 : 0;
    const float startDelayTime = nextPathPoint.StartDelayTime();

    while (curTime < maxTime) {
      const float timeRatio = curTime / maxTime;
      const float moveFactor = Mathf::Clamp01(nextPathPoint.MoveCurve().Evaluate(timeRatio));
      const float rotateFactor = Mathf::Clamp01(nextPathPoint.RotateCurve().Evaluate(timeRatio));
      cachedTransform->SetPositionAndRotation(
          Lerp(curPoint.Position(), nextPoint.Position(), moveFactor),
          Lerp(curPoint.Rotation(), nextPoint.Rotation(), rotateFactor));
      co_yield nullptr;
      curTime += clock.DeltaTime();
      UpdateProgress(timeRatio);
    }
    cachedTransform->SetPositionAndRotation(nextPathPoint.Position(), nextPathPoint.Rotation());
    UpdateProgress(1.0f);

    while (!CanLeavePoint()) co_yield nullptr;
    if (startDelayTime != 0) co_yield TimeExtensions::WaitSeconds(startDelayTime);
    pathIndex += 1;
  }
}

}  // namespace rs
