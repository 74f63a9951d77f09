#pragma once

#include <string>
#include <string_view>

#include "framework/ui/animation/UIAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/routines/Routine.h"

namespace rs {

class CanvasGroup;
class Text;

/// Fades the element group's alpha between `fadeOutValue` and 0, turning at each end, until
/// `repeatNum` forward legs are done (0: for as long as the element is shown). The fade runs on
/// scaled game time; `useRealTime` applies to its delay only.
class UIFadeAnimation : public UIAnimation {
 public:
  /// Finds the element group and makes it opaque.
  void Awake() override;
  /// A fade has no initial state to return to: always false.
  bool CheckInitState() override { return false; }

  /// Editor fields: the base's, fadeOutValue, startFromTransparent, repeatNum.
  static void Reflect(FieldList<UIFadeAnimation>& f);

  float fadeOutValue = 1;
  bool startFromTransparent = false;
  int repeatNum = 0;

 protected:
  Routine AnimateRoutine(bool reverse, bool fromCurState, AnimationEndAction endAction) override;
  /// Needs an element group and a positive `animTime`; logs why not otherwise.
  bool CanAnimate() const override;

 private:
  Handle<CanvasGroup> group_;
};

/// Switches the element group between opaque and transparent every `intervalTime` seconds,
/// without end; `reverse` and the end action are ignored.
class UIBlinkAnimation : public UIAnimation {
 public:
  /// Finds the element group and makes it opaque.
  void Awake() override;
  bool CheckInitState() override { return false; }

  /// Editor fields: the base's, intervalTime, startFromTransparent.
  static void Reflect(FieldList<UIBlinkAnimation>& f);

  float intervalTime = 0;
  bool startFromTransparent = true;

 protected:
  Routine AnimateRoutine(bool reverse, bool fromCurState, AnimationEndAction endAction) override;
  bool CanAnimate() const override;

 private:
  Handle<CanvasGroup> group_;
};

/// Counts the number shown in the element's text label towards a new value, in whole numbers,
/// as `prefix` + number + `postfix`.
class UINumberAnimation : public Component {
 public:
  /// Finds the label.
  void Awake() override;
  /// Stops every routine of this component and shows `value` at once.
  void Init(int value, std::string_view prefix = {}, std::string_view postfix = {});
  /// Counts from the number shown to `toNumber` over `animTime`, after `delayTime` seconds of
  /// scaled time; replaces a count in progress.
  void StartAnimation(int toNumber);
  /// Turns the label's best-fit sizing on or off.
  void SetBestFit(bool value);
  /// The number shown.
  int Number() const { return number_; }

  /// Editor fields: useRealTime, animTime, delayTime, prefix, postfix, number.
  static void Reflect(FieldList<UINumberAnimation>& f);

  bool useRealTime = true;
  float animTime = 0.2f;
  float delayTime = 0;
  Handle<Text> text;
  std::string prefix;
  std::string postfix;

 private:
  Routine CountRoutine(int toNumber);
  /// Composes the label text in the reused buffer.
  void UpdateLabel();

  std::string buffer_;
  RoutineHandle animateRoutine_;
  int number_ = 0;
  animation::CachedClock clock_;
};

}  // namespace rs
