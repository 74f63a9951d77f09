#include "framework/ui/animation/UIAnimation.h"

#include <cmath>
#include <utility>

#include "framework/services/BehaviourExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/routines/Waits.h"
#include "platform/ui/RectTransform.h"

namespace rs {

void UIAnimation::Reflect(FieldList<UIAnimation>& f) {
  f.Field("animateOnEnable", &UIAnimation::animateOnEnable);
  f.Field("useRealTime", &UIAnimation::useRealTime);
  f.Field("delayTime", &UIAnimation::delayTime);
  f.Field("animTime", &UIAnimation::animTime);
  f.Field("hideUntilDelay", &UIAnimation::hideUntilDelay);
}

void UIAnimation::OnEnable() {
  if (animateOnEnable) StartAnimation(false, false, {});
}

void UIAnimation::StartAnimation(bool reverse, bool fromCurState, AnimationEndAction endAction) {
  if (!GetGameObject().ActiveInHierarchy() || !CanAnimate()) return;
  Restart(AnimateRoutine(reverse, fromCurState, std::move(endAction)));
}

void UIAnimation::Restart(Routine routine) {
  animating = true;
  BehaviourExtensions::RestartCoroutine(*this, animateRoutine, std::move(routine));
}

void UIAnimation::Finish(const AnimationEndAction& endAction) {
  if (endAction) endAction();
  animating = false;
}

RectTransform* UIAnimation::FindElement() {
  RectTransform* element = RectTransform::Of(GetTransform());
  if (!element)
    Log::Error(GetGameObject().Path() + " has no rectangular element: its animation never runs");
  return element;
}

// Move ---------------------------------------------------------------------------------------

void UIMoveAnimation::Reflect(FieldList<UIMoveAnimation>& f) {
  f.Base<UIAnimation>();
  f.Field("moveToInitPos", &UIMoveAnimation::moveToInitPos);
  f.Field("deltaPos", &UIMoveAnimation::deltaPos);
  f.Field("animCurve", &UIMoveAnimation::animCurve);
}

void UIMoveAnimation::Awake() {
  rectTrans = FindElement();
  if (!rectTrans) return;
  initPos_ = rectTrans->AnchoredPosition();
  initScale_ = rectTrans->LocalScale();
}

void UIMoveAnimation::Init() {
  if (!rectTrans) return;
  rectTrans->SetAnchoredPosition(initPos_);
  rectTrans->SetLocalScale(initScale_);
}

void UIMoveAnimation::SetMoveDirection(bool moveToRight) {
  deltaPos.x = moveToRight ? std::fabs(deltaPos.x) : -std::fabs(deltaPos.x);
}

bool UIMoveAnimation::CheckInitState() {
  return rectTrans && rectTrans->AnchoredPosition() == initPos_;
}

Routine UIMoveAnimation::AnimateRoutine(bool reverse, bool fromCurState,
                                        AnimationEndAction endAction) {
  Vector2 from = moveToInitPos ? initPos_ - deltaPos : initPos_;
  Vector2 to = from + deltaPos;
  Vector2 delta = deltaPos;
  if (reverse) {
    std::swap(from, to);
    delta = -deltaPos;
  }
  // From the current state the full delta is travelled from there; the end value then jumps.
  if (fromCurState) from = rectTrans->AnchoredPosition();
  rectTrans->SetAnchoredPosition(from);
  if (HasDelay()) {
    // The move leaves the element hidden; Init() or a scale animation shows it again.
    if (!reverse && hideUntilDelay) rectTrans->SetLocalScale(Vector3(0));
    if (useRealTime)
      co_yield WaitForSecondsRealtime(delayTime);
    else
      co_yield WaitForSeconds(delayTime);
  }
  for (float progress = 0; progress < animTime; progress += FrameTime()) {
    rectTrans->SetAnchoredPosition(from + delta * animation::Ease(animCurve, progress / animTime));
    co_yield nullptr;
  }
  rectTrans->SetAnchoredPosition(to);
  Finish(endAction);
}

void UIMoveAnimation::StartAnimationWithAdditionalCurve(bool xAxis, const AnimationCurve& axisCurve,
                                                        AnimationEndAction endAction) {
  if (!GetGameObject().ActiveInHierarchy() || !CanAnimate()) return;
  Restart(TwoCurveRoutine(xAxis, axisCurve, std::move(endAction)));
}

Routine UIMoveAnimation::TwoCurveRoutine(bool xAxis, AnimationCurve axisCurve,
                                         AnimationEndAction endAction) {
  if (HasDelay()) {
    if (useRealTime)
      co_yield WaitForSecondsRealtime(delayTime);
    else
      co_yield WaitForSeconds(delayTime);
    rectTrans->SetLocalScale(initScale_);
  }
  const Vector2 from = moveToInitPos ? initPos_ - deltaPos : initPos_;
  const Vector2 to = from + deltaPos;
  const Vector2 delta = deltaPos;
  for (float progress = 0; progress < animTime; progress += FrameTime()) {
    const float t = progress / animTime;
    const float a = animation::Ease(animCurve, t);
    const float b = animation::Ease(axisCurve, t);
    const float fx = xAxis ? b : a;
    const float fy = xAxis ? a : b;
    rectTrans->SetAnchoredPosition({from.x + delta.x * fx, from.y + delta.y * fy});
    co_yield nullptr;
  }
  rectTrans->SetAnchoredPosition(to);
  Finish(endAction);
}

// Scale --------------------------------------------------------------------------------------

void UIScaleAnimation::Reflect(FieldList<UIScaleAnimation>& f) {
  f.Base<UIAnimation>();
  f.Field("scaleToInitScale", &UIScaleAnimation::scaleToInitScale);
  f.Field("deltaScale", &UIScaleAnimation::deltaScale);
  f.Field("animCurve", &UIScaleAnimation::animCurve);
}

void UIScaleAnimation::Awake() {
  rectTrans = FindElement();
  if (rectTrans) initScale = rectTrans->LocalScale();
}

UIScaleAnimationInfo UIScaleAnimation::GetInfo() const {
  return {useRealTime, delayTime, animTime, scaleToInitScale, deltaScale, animCurve};
}

void UIScaleAnimation::SetInfo(const UIScaleAnimationInfo& info) {
  useRealTime = info.useRealTime;
  delayTime = info.delayTime;
  animTime = info.animTime;
  scaleToInitScale = info.scaleToInitScale;
  deltaScale = info.deltaScale;
  animCurve = info.animCurve;
}

bool UIScaleAnimation::CheckInitState() {
  return rectTrans && rectTrans->LocalScale() == initScale;
}

Routine UIScaleAnimation::AnimateRoutine(bool reverse, bool fromCurState,
                                         AnimationEndAction endAction) {
  if (HasDelay()) {
    if (!reverse && hideUntilDelay) rectTrans->SetLocalScale(Vector3(0));
    if (useRealTime)
      co_yield WaitForSecondsRealtime(delayTime);
    else
      co_yield WaitForSeconds(delayTime);
    rectTrans->SetLocalScale(initScale);
  }
  Vector3 delta = deltaScale;
  Vector3 from = scaleToInitScale ? initScale - deltaScale : initScale;
  Vector3 to = from + deltaScale;
  if (reverse) {
    std::swap(from, to);
    delta = -deltaScale;
  }
  if (fromCurState) from = rectTrans->LocalScale();
  for (float progress = 0; progress < animTime; progress += FrameTime()) {
    const float factor = animation::MirroredEase(animCurve.get(), progress / animTime, reverse);
    rectTrans->SetLocalScale(from + delta * factor);
    co_yield nullptr;
  }
  rectTrans->SetLocalScale(to);
  Finish(endAction);
}

// Rotate -------------------------------------------------------------------------------------

void UIRotateAnimation::Reflect(FieldList<UIRotateAnimation>& f) {
  f.Base<UIAnimation>();
  f.Field("rotateSpeed", &UIRotateAnimation::rotateSpeed);
}

void UIRotateAnimation::Awake() {
  rectTrans = FindElement();
  if (rectTrans) initAngleZ_ = rectTrans->LocalEulerAngles().z;
}

bool UIRotateAnimation::CheckInitState() {
  return rectTrans && rectTrans->LocalEulerAngles().z == initAngleZ_;
}

Routine UIRotateAnimation::AnimateRoutine(bool, bool fromCurState, AnimationEndAction endAction) {
  if (HasDelay()) {
    const Vector3 scale = rectTrans->LocalScale();
    if (hideUntilDelay) rectTrans->SetLocalScale(Vector3(0));
    if (useRealTime)
      co_yield WaitForSecondsRealtime(delayTime);
    else
      co_yield WaitForSeconds(delayTime);
    rectTrans->SetLocalScale(scale);
  }
  float angle = fromCurState ? rectTrans->LocalEulerAngles().z : initAngleZ_;
  // The turn always follows real time; only the progress towards the end follows useRealTime.
  for (float progress = 0; animTime == 0 || progress < animTime; progress += FrameTime()) {
    angle += rotateSpeed * Clocks().UnscaledDeltaTime();
    rectTrans->SetLocalEulerAngles({0, 0, angle});
    co_yield nullptr;
  }
  rectTrans->SetLocalEulerAngles({0, 0, rotateSpeed * animTime});
  Finish(endAction);
}

// Reverser -----------------------------------------------------------------------------------

void UIAnimationReverser::Reflect(FieldList<UIAnimationReverser>& f) {
  f.Field("animations", &UIAnimationReverser::animations);
}

void UIAnimationReverser::StartAnimation() {
  for (const Handle<UIAnimation>& entry : animations)
    if (UIAnimation* animation = entry.Get()) animation->StartAnimation(true, false, {});
}

void UIAnimationReverser::StopAnimation() {
  for (const Handle<UIAnimation>& entry : animations) {
    if (UIAnimation* animation = entry.Get()) {
      GameObject& object = animation->GetGameObject();
      object.SetActive(false);
      object.SetActive(true);
    }
  }
}

}  // namespace rs
