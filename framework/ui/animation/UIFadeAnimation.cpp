/*
 * Runs three effects as routines: a fade that goes back and forth between two alphas, a blink that
 * flips between 0 and 1, and a counter that rewrites a text label. The fade and the blink take
 * their group in Awake, rely on CanAnimate having passed before their routine runs, and look the
 * group up again after waiting, since it can be removed meanwhile. The counter keeps its progress
 * in number_, so a new count goes on from the number reached.
 */
#include "framework/ui/animation/UIFadeAnimation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "framework/services/BehaviourExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/routines/Waits.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace rs {
namespace {

/// The element group on `object`, made opaque; logs an error naming the object without one.
Handle<CanvasGroup> OpaqueGroup(GameObject& object) {
  CanvasGroup* group = object.GetComponent<CanvasGroup>();
  if (!group) {
    Log::Error(object.Path() + " has no element group: its fade or blink never runs");
    // The empty handle is what later makes CanAnimate refuse a start.
    return {};
  }
  group->SetAlpha(1);
  return Handle<CanvasGroup>(*group);
}

/// The alpha a start from the current state shows first.
float CurrentAlpha(const CanvasGroup& group) { return group.Alpha() > 0 ? group.Alpha() : 0; }

}  // namespace

// Fade ---------------------------------------------------------------------------------------

void UIFadeAnimation::Reflect(FieldList<UIFadeAnimation>& f) {
  f.Base<UIAnimation>();
  f.Field("fadeOutValue", &UIFadeAnimation::fadeOutValue);
  f.Field("startFromTransparent", &UIFadeAnimation::startFromTransparent);
  f.Field("repeatNum", &UIFadeAnimation::repeatNum);
}

void UIFadeAnimation::Awake() { group_ = OpaqueGroup(GetGameObject()); }

bool UIFadeAnimation::CanAnimate() const {
  // Silent here, because Awake has already logged the missing group.
  if (!group_) return false;
  // AnimateRoutine divides by animTime and subtracts it at each turn, so zero or less must not get
  // through.
  if (animTime > 0) return true;
  Log::Error(GetGameObject().Path() + ": a fade needs an animTime above 0, it does not start");
  return false;
}

Routine UIFadeAnimation::AnimateRoutine(bool reverse, bool fromCurState,
                                        AnimationEndAction endAction) {
  CanvasGroup* group = group_.Get();
  float start = startFromTransparent ? 0 : fadeOutValue;
  float end = startFromTransparent ? fadeOutValue : 0;
  // Swapping `end` as well means a reversed run counts its legs by its own target, so repeatNum
  // works the same in both directions.
  if (reverse) std::swap(start, end);
  // Shown only during the delay: the first step shows `start`.
  group->SetAlpha(fromCurState ? CurrentAlpha(*group) : start);
  if (HasDelay()) {
    if (useRealTime)
      co_yield WaitForSecondsRealtime(delayTime);
    else
      co_yield WaitForSeconds(delayTime);
  }
  // Legs run between `start` and `end` even after a start from the current state; that alpha is
  // not carried into the first leg.
  float from = start;
  float to = end;
  float progress = 0;
  int legs = 0;
  // The group sits on this component's object, so it lives as long as the routine does unless
  // it is removed on its own: then the fade stops.
  while ((group = group_.Get())) {
    group->SetAlpha(from + (to - from) * std::clamp(progress / animTime, 0.0f, 1.0f));
    // The clamp above has already shown `to` exactly in this step, so a leg reaches its full end
    // value before the fade turns or finishes.
    if (progress > animTime) {
      // Only legs that arrive at `end` count, not the way back. With repeatNum 2 the fade runs
      // out, back and out again: three legs, two of them counted.
      if (repeatNum != 0 && to == end && ++legs >= repeatNum) {
        // The run is over but `animating` stays set, as every caller of a fade expects.
        if (endAction) endAction();
        co_return;
      }
      // Keeps the overshoot so that turns do not drift: with an animTime of 0.5, a progress of
      // 0.52 starts the next leg at 0.02.
      progress -= animTime;
      std::swap(from, to);
    }
    co_yield nullptr;
    progress += Clocks().DeltaTime();
  }
}

// Blink --------------------------------------------------------------------------------------

void UIBlinkAnimation::Reflect(FieldList<UIBlinkAnimation>& f) {
  f.Base<UIAnimation>();
  f.Field("intervalTime", &UIBlinkAnimation::intervalTime);
  f.Field("startFromTransparent", &UIBlinkAnimation::startFromTransparent);
}

void UIBlinkAnimation::Awake() { group_ = OpaqueGroup(GetGameObject()); }

bool UIBlinkAnimation::CanAnimate() const { return static_cast<bool>(group_); }

Routine UIBlinkAnimation::AnimateRoutine(bool, bool fromCurState, AnimationEndAction) {
  CanvasGroup* group = group_.Get();
  // The current state takes precedence over startFromTransparent. This alpha stays through the
  // delay and one whole interval, as the loop waits before it flips.
  group->SetAlpha(fromCurState ? CurrentAlpha(*group) : startFromTransparent ? 0 : 1);
  if (HasDelay()) {
    if (useRealTime)
      co_yield WaitForSecondsRealtime(delayTime);
    else
      co_yield WaitForSeconds(delayTime);
  }
  for (;;) {
    if (useRealTime)
      co_yield WaitForSecondsRealtime(intervalTime);
    else
      co_yield WaitForSeconds(intervalTime);
    if (!(group = group_.Get())) co_return;  // the group was removed on its own
    // Any alpha other than exactly 0 goes to 0 first, so a blink started from 0.4 turns
    // transparent and then fully opaque.
    group->SetAlpha(group->Alpha() == 0 ? 1 : 0);
  }
}

// Number -------------------------------------------------------------------------------------

void UINumberAnimation::Reflect(FieldList<UINumberAnimation>& f) {
  f.Field("useRealTime", &UINumberAnimation::useRealTime);
  f.Field("animTime", &UINumberAnimation::animTime);
  f.Field("delayTime", &UINumberAnimation::delayTime);
  f.Field("prefix", &UINumberAnimation::prefix);
  f.Field("postfix", &UINumberAnimation::postfix);
  f.Field("number", &UINumberAnimation::number_);
}

void UINumberAnimation::Awake() {
  if (Text* label = GetGameObject().GetComponent<Text>())
    text = Handle<Text>(*label);
  else
    Log::Error(GetGameObject().Path() + " has no text label: its number is not shown");
}

void UINumberAnimation::Init(int value, std::string_view newPrefix, std::string_view newPostfix) {
  StopAllCoroutines();
  // Drops the handle to the routine just stopped, so the next count starts with no earlier one to
  // replace.
  animateRoutine_ = {};
  number_ = value;
  prefix = newPrefix;
  postfix = newPostfix;
  UpdateLabel();
}

void UINumberAnimation::StartAnimation(int toNumber) {
  BehaviourExtensions::RestartCoroutine(*this, animateRoutine_, CountRoutine(toNumber));
}

void UINumberAnimation::SetBestFit(bool value) {
  if (Text* label = text.Get()) label->SetResizeTextForBestFit(value);
}

Routine UINumberAnimation::CountRoutine(int toNumber) {
  const int from = number_;
  if (delayTime != 0) co_yield WaitForSeconds(delayTime);
  // With an animTime of 0 the body never runs, which also avoids the division, and the number
  // jumps straight to its target.
  for (float progress = 0; progress < animTime;
       progress += animation::FrameTime(clock_.Of(*this), useRealTime)) {
    const double t = std::clamp(progress / animTime, 0.0f, 1.0f);
    // Between `from` and `toNumber`, so the truncated value always fits an int.
    number_ = static_cast<int>(std::trunc(from + (static_cast<double>(toNumber) - from) * t));
    UpdateLabel();
    co_yield nullptr;
  }
  // The loop stops before t reaches 1, so the exact target is set here.
  number_ = toNumber;
  UpdateLabel();
}

void UINumberAnimation::UpdateLabel() {
  Text* label = text.Get();
  if (!label) return;
  // Room for the longest 32-bit value, the 11 characters of -2147483648. to_chars writes no
  // terminator, so the end pointer marks the length.
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, number_);
  buffer_.assign(prefix);
  buffer_.append(digits, result.ptr);
  buffer_.append(postfix);
  label->SetText(buffer_);
}

}  // namespace rs
