/*
 * Drives a button's pressed look from two separate routines: a short press that pointer down
 * starts and pointer up ends, and a held look that lasts from StayClicked to ReleaseClicked. Both
 * write the local scale using the two scales Awake computes, so Awake has to run first. Lifting
 * the pointer stops only the press; a held look writes its own scale again at its next step.
 */
#include "framework/ui/animation/UIButtonAnimation.h"

#include <algorithm>

#include "framework/services/BehaviourExtensions.h"
#include "framework/services/DeviceManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathFields.h"
#include "platform/core/Transform.h"
#include "platform/routines/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"

namespace rs {

void UIButtonAnimation::Reflect(FieldList<UIButtonAnimation>& f) {
  f.Field("decreaseScale", &UIButtonAnimation::decreaseScale);
  f.Field("playButtonSound", &UIButtonAnimation::playButtonSound);
  f.Field("decreaseShadow", &UIButtonAnimation::decreaseShadow);
  f.Field("clickedShadowDist", &UIButtonAnimation::clickedShadowDist);
}

void UIButtonAnimation::Awake() {
  rectTrans = RectTransform::Of(GetTransform());
  if (Button* found = GetGameObject().GetComponent<Button>()) button = Handle<Button>(*found);
  initScale = GetTransform().LocalScale();
  // Subtracted, not multiplied: an axis at scale 2 with a decrease of 0.05 goes to 1.95. Computed
  // once, so changing decreaseScale later has no effect on it.
  clickedScale = initScale - Vector3(decreaseScale);
  std::vector<Shadow*> found;
  GetGameObject().GetComponentsInChildren<Shadow>(found, false);
  // The two lists share an index, so they must be cleared and filled together.
  shadows.clear();
  initShadowDistances.clear();
  for (Shadow* shadow : found) {
    shadows.emplace_back(*shadow);
    initShadowDistances.push_back(shadow->EffectDistance());
  }
}

void UIButtonAnimation::OnPointerDown(PointerEventData&) {
  if (playButtonSound) DeviceManager::Vibrate(kVibrateMilliseconds);
  BehaviourExtensions::RestartCoroutine(*this, scaleRoutine_, PressRoutine());
}

void UIButtonAnimation::OnPointerUp(PointerEventData&) {
  BehaviourExtensions::SafeStopCoroutine(*this, scaleRoutine_);
  SetScale(initScale);
  RestoreShadows();
}

void UIButtonAnimation::StayClicked() {
  BehaviourExtensions::RestartCoroutine(*this, stayClickedRoutine_, StayClickedRoutine());
}

void UIButtonAnimation::ReleaseClicked() {
  // Shadows are left alone because the held look never moves them.
  SetTargetColor(false);
  SetScale(initScale);
  BehaviourExtensions::SafeStopCoroutine(*this, stayClickedRoutine_);
}

void UIButtonAnimation::SetTargetColor(bool pressed) {
  const Button* owner = button.Get();
  if (!owner) return;
  if (Graphic* graphic = owner->TargetGraphic())
    graphic->SetColor(pressed ? owner->PressedColor() : owner->NormalColor());
}

void UIButtonAnimation::SetScale(Vector3 scale) { GetTransform().SetLocalScale(scale); }

void UIButtonAnimation::RestoreShadows() {
  for (size_t i = 0; i < shadows.size(); ++i)
    if (Shadow* shadow = shadows[i].Get()) shadow->SetEffectDistance(initShadowDistances[i]);
}

Routine UIButtonAnimation::PressRoutine() {
  // Real time, whatever the game's time scale; the resume that reaches the end applies nothing.
  for (float progress = 0; progress < kPressTime; progress += Time().UnscaledDeltaTime()) {
    // Halfway, at 0.05 s, t is 0.5, so a scale going from 1 to 0.95 is at 0.975. Steps start from
    // the initial values, not the current ones, so a repeated press begins again at full size.
    const float t = std::clamp(progress / kPressTime, 0.0f, 1.0f);
    SetScale(initScale + (clickedScale - initScale) * t);
    if (decreaseShadow)
      for (size_t i = 0; i < shadows.size(); ++i) {
        const Vector2 from = initShadowDistances[i];
        if (Shadow* shadow = shadows[i].Get())
          shadow->SetEffectDistance(from + (clickedShadowDist - from) * t);
      }
    co_yield nullptr;
  }
}

// Has no end of its own; writing each frame makes the held look win over a pointer up in between.
Routine UIButtonAnimation::StayClickedRoutine() {
  for (;;) {
    SetTargetColor(true);
    SetScale(clickedScale);
    co_yield nullptr;
  }
}

}  // namespace rs
