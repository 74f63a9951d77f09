#include "framework/ui/animation/SimpleAnimation.h"

#include <algorithm>
#include <utility>

#include "framework/services/BehaviourExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathFields.h"
#include "platform/core/Transform.h"
#include "platform/routines/Waits.h"
#include "platform/ui/RectTransform.h"

namespace rs {

void SimpleAnimation::Reflect(FieldList<SimpleAnimation>& f) {
  f.Field("AnimateOnEnable", &SimpleAnimation::AnimateOnEnable);
  f.Field("AnimTime", &SimpleAnimation::AnimTime);
  f.Field("DelayTime", &SimpleAnimation::DelayTime);
  f.Field("UseRealTime", &SimpleAnimation::UseRealTime);
  f.Field("HideUntilDelay", &SimpleAnimation::HideUntilDelay);
}

void SimpleAnimation::Awake() {
  trans = &GetTransform();
  rectTrans = dynamic_cast<RectTransform*>(trans);
  initPos_ = rectTrans ? rectTrans->AnchoredPosition() : Vector2(trans->LocalPosition());
  initScale_ = trans->LocalScale();
}

void SimpleAnimation::OnEnable() {
  if (AnimateOnEnable) StartAnimation(false, {});
}

void SimpleAnimation::StartAnimation(bool reverse, AnimationEndAction endAction) {
  if (!GetGameObject().ActiveInHierarchy()) return;
  Restart(AnimateRoutine(reverse, std::move(endAction)));
}

void SimpleAnimation::Restart(Routine routine) {
  animating_ = true;
  BehaviourExtensions::RestartCoroutine(*this, animateRoutine, std::move(routine));
}

void SimpleAnimation::Finish(const AnimationEndAction& endAction) {
  if (endAction) endAction();
  animating_ = false;
}

void SimpleAnimation::SetPos(Vector3 position) {
  if (rectTrans)
    rectTrans->SetAnchoredPosition(Vector2(position));
  else
    trans->SetLocalPosition(position);
}

void SimpleAnimation::SetScale(Vector3 scale) { trans->SetLocalScale(scale); }

// Move ---------------------------------------------------------------------------------------

void SimpleMoveAnimation::Reflect(FieldList<SimpleMoveAnimation>& f) {
  f.Base<SimpleAnimation>();
  f.Field("MoveToInitPos", &SimpleMoveAnimation::MoveToInitPos);
  f.Field("DeltaPos", &SimpleMoveAnimation::DeltaPos);
  f.Field("AnimCurve", &SimpleMoveAnimation::AnimCurve);
}

void SimpleMoveAnimation::Init(Vector3 initPos, Vector3 deltaPos) {
  SetInitPos(Vector2(initPos));
  DeltaPos = Vector2(deltaPos);
}

void SimpleMoveAnimation::Init() { SetPos(Vector3(InitPos(), 0)); }

Routine SimpleMoveAnimation::AnimateRoutine(bool reverse, AnimationEndAction endAction) {
  Vector2 from = MoveToInitPos ? InitPos() - DeltaPos : InitPos();
  ToPos = from + DeltaPos;
  CurDeltaPos = DeltaPos;
  if (reverse) {
    std::swap(from, ToPos);
    CurDeltaPos = -DeltaPos;
  }
  SetPos(Vector3(from, 0));
  if (HasDelay()) {
    // The move leaves the object hidden; a scale animation or the owner shows it again.
    if (!reverse && HideUntilDelay) SetScale(Vector3(0));
    if (UseRealTime)
      co_yield WaitForSecondsRealtime(DelayTime);
    else
      co_yield WaitForSeconds(DelayTime);
  }
  for (float progress = 0; progress < AnimTime; progress += FrameTime()) {
    SetPos(Vector3(from + CurDeltaPos * animation::Ease(AnimCurve, progress / AnimTime), 0));
    co_yield nullptr;
  }
  SetPos(Vector3(ToPos, 0));
  Finish(endAction);
}

// Rotate -------------------------------------------------------------------------------------

void SimpleRotateAnimation::Reflect(FieldList<SimpleRotateAnimation>& f) {
  f.Base<SimpleAnimation>();
  f.Field("RotateSpeeds", &SimpleRotateAnimation::RotateSpeeds);
}

void SimpleRotateAnimation::Awake() {
  SimpleAnimation::Awake();
  initAngles_ = trans->LocalEulerAngles();
}

void SimpleRotateAnimation::Init(Vector3 initAngles, Vector3 rotateSpeeds) {
  initAngles_ = initAngles;
  RotateSpeeds = rotateSpeeds;
}

void SimpleRotateAnimation::StartAnimation(Vector3 endAngles, AnimationEndAction endAction) {
  if (!GetGameObject().ActiveInHierarchy()) return;
  Restart(TurnToRoutine(endAngles, std::move(endAction)));
}

Routine SimpleRotateAnimation::AnimateRoutine(bool, AnimationEndAction endAction) {
  if (HasDelay()) {
    const Vector3 scale = trans->LocalScale();
    if (HideUntilDelay) SetScale(Vector3(0));
    if (UseRealTime)
      co_yield WaitForSecondsRealtime(DelayTime);
    else
      co_yield WaitForSeconds(DelayTime);
    SetScale(scale);
  }
  Vector3 angles = initAngles_;
  for (float progress = 0; AnimTime == 0 || progress < AnimTime; progress += FrameTime()) {
    angles += RotateSpeeds * FrameTime();
    trans->SetLocalEulerAngles(angles);
    co_yield nullptr;
  }
  Finish(endAction);
}

Routine SimpleRotateAnimation::TurnToRoutine(Vector3 endAngles, AnimationEndAction endAction) {
  if (HasDelay()) {
    const Vector3 scale = trans->LocalScale();
    if (HideUntilDelay) SetScale(Vector3(0));
    if (UseRealTime)
      co_yield WaitForSecondsRealtime(DelayTime);
    else
      co_yield WaitForSeconds(DelayTime);
    SetScale(scale);
  }
  const Vector3 start = initAngles_;
  for (float progress = 0; progress < AnimTime; progress += FrameTime()) {
    const float t = std::clamp(progress / AnimTime, 0.0f, 1.0f);
    trans->SetLocalEulerAngles(start + (endAngles - start) * t);
    co_yield nullptr;
  }
  trans->SetLocalEulerAngles(endAngles);
  Finish(endAction);
}

// Scale --------------------------------------------------------------------------------------

void SimpleScaleAnimation::Reflect(FieldList<SimpleScaleAnimation>& f) {
  f.Base<SimpleAnimation>();
  f.Field("ScaleToInitScale", &SimpleScaleAnimation::ScaleToInitScale);
  f.Field("DeltaScale", &SimpleScaleAnimation::DeltaScale);
  f.Field("AnimCurve", &SimpleScaleAnimation::AnimCurve);
}

Routine SimpleScaleAnimation::AnimateRoutine(bool reverse, AnimationEndAction endAction) {
  Vector3 delta = DeltaScale;
  Vector3 from = ScaleToInitScale ? InitScale() - DeltaScale : InitScale();
  Vector3 to = from + DeltaScale;
  if (reverse) {
    std::swap(from, to);
    delta = -DeltaScale;
  }
  if (HasDelay()) {
    if (!reverse && HideUntilDelay) SetScale(Vector3(0));
    if (UseRealTime)
      co_yield WaitForSecondsRealtime(DelayTime);
    else
      co_yield WaitForSeconds(DelayTime);
    SetScale(from);
  }
  for (float progress = 0; progress < AnimTime; progress += FrameTime()) {
    SetScale(from + delta * animation::MirroredEase(&AnimCurve, progress / AnimTime, reverse));
    co_yield nullptr;
  }
  SetScale(to);
  Finish(endAction);
}

}  // namespace rs
