#pragma once

#include <memory>
#include <vector>

#include "framework/ui/animation/AnimationTiming.h"
#include "platform/core/Component.h"
#include "platform/core/MathFields.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/math/Curve.h"
#include "platform/math/Vector.h"
#include "platform/routines/Routine.h"

namespace rs {

class RectTransform;

/// Base of the animations of a rectangular element: after an optional `delayTime`, they run for
/// `animTime` seconds, forward or reversed, optionally from the element's current state. One
/// routine at a time; a new start replaces the running one without its end action.
class UIAnimation : public Component {
 public:
  /// Starts the animation unless the element is hidden in the hierarchy (then nothing happens
  /// and the end action never runs).
  void StartAnimation(bool reverse = false, bool fromCurState = false,
                      AnimationEndAction endAction = {});
  /// True when the element is in its initial state.
  virtual bool CheckInitState() = 0;

  /// Starts forward, not from the current state, without end action, when `animateOnEnable`.
  void OnEnable() override;

  /// Editor fields: animateOnEnable, useRealTime, delayTime, animTime, hideUntilDelay.
  static void Reflect(FieldList<UIAnimation>& f);

  /// True from a start until the routine reaches its end; stays true when it is stopped.
  bool animating = false;
  bool animateOnEnable = false;
  bool useRealTime = true;
  float delayTime = 0;
  float animTime = 0;
  bool hideUntilDelay = false;

 protected:
  /// The animation as a new routine, not started.
  virtual Routine AnimateRoutine(bool reverse, bool fromCurState, AnimationEndAction endAction) = 0;
  /// Runs `routine` in place of the running one, once the shown-in-hierarchy test passed.
  void Restart(Routine routine);
  /// Calls the end action and marks the run over.
  void Finish(const AnimationEndAction& endAction);
  float FrameTime() { return animation::FrameTime(Clocks(), useRealTime); }
  const Clock& Clocks() { return clock_.Of(*this); }
  bool HasDelay() const { return delayTime != 0; }
  /// False when the object lacks what the animation drives (it then never starts).
  virtual bool CanAnimate() const { return true; }
  /// The object's rectangular element; logs an error naming the object when it has none.
  RectTransform* FindElement();

  RoutineHandle animateRoutine;

 private:
  animation::CachedClock clock_;
};

/// Moves the element's anchored position by `deltaPos` from `InitPos` (or onto `InitPos` when
/// `moveToInitPos`).
class UIMoveAnimation : public UIAnimation {
 public:
  /// Reads `InitPos` and `InitScale`.
  void Awake() override;
  /// Puts the element back at `InitPos` and `InitScale`.
  void Init();
  /// Moves along both axes, easing the `xAxis` axis (x when true, else y) with `axisCurve` and
  /// the other with `animCurve`. Never reversed, never from the current state.
  void StartAnimationWithAdditionalCurve(bool xAxis, const AnimationCurve& axisCurve,
                                         AnimationEndAction endAction = {});
  /// Points `deltaPos.x` right (positive) or left (negative); y is kept.
  void SetMoveDirection(bool moveToRight);
  /// True when the anchored position is `InitPos`.
  bool CheckInitState() override;

  Vector2 InitPos() const { return initPos_; }
  void SetInitPos(Vector2 value) { initPos_ = value; }
  Vector3 InitScale() const { return initScale_; }
  void SetInitScale(Vector3 value) { initScale_ = value; }

  /// Editor fields: the base's, moveToInitPos, deltaPos, animCurve.
  static void Reflect(FieldList<UIMoveAnimation>& f);

  bool moveToInitPos = false;
  Vector2 deltaPos{0, 0};
  AnimationCurve animCurve;
  RectTransform* rectTrans = nullptr;

 protected:
  Routine AnimateRoutine(bool reverse, bool fromCurState, AnimationEndAction endAction) override;
  bool CanAnimate() const override { return rectTrans != nullptr; }

 private:
  Routine TwoCurveRoutine(bool xAxis, AnimationCurve axisCurve, AnimationEndAction endAction);

  Vector2 initPos_{0, 0};
  Vector3 initScale_{1, 1, 1};
};

/// The settings of a scale animation, to carry from one to another. The curve is shared.
struct UIScaleAnimationInfo {
  bool useRealTime = true;
  float delayTime = 0;
  float animTime = 0;
  bool scaleToInitScale = false;
  Vector3 deltaScale{0, 0, 0};
  std::shared_ptr<AnimationCurve> animCurve;
};

/// An authored curve held by a shared pointer, so that settings records can share it. Clones
/// get a curve of their own.
template <>
struct FieldTraits<std::shared_ptr<AnimationCurve>> {
  static void Read(std::shared_ptr<AnimationCurve>& out, const nlohmann::json& v, FieldReader& r) {
    auto curve = std::make_shared<AnimationCurve>();
    FieldTraits<AnimationCurve>::Read(*curve, v, r);
    out = std::move(curve);
  }
  static void Copy(std::shared_ptr<AnimationCurve>& out, const std::shared_ptr<AnimationCurve>& in,
                   const CloneMap&) {
    out = in ? std::make_shared<AnimationCurve>(*in) : nullptr;
  }
};

/// Scales the element by `deltaScale` from `initScale` (or onto it when `scaleToInitScale`).
class UIScaleAnimation : public UIAnimation {
 public:
  /// Reads `initScale`.
  void Awake() override;
  /// The six settings; the curve is shared with this animation.
  UIScaleAnimationInfo GetInfo() const;
  /// Takes the six settings; the curve becomes shared with `info`.
  void SetInfo(const UIScaleAnimationInfo& info);
  /// True when the local scale is `initScale`.
  bool CheckInitState() override;

  /// Editor fields: the base's, scaleToInitScale, deltaScale, animCurve.
  static void Reflect(FieldList<UIScaleAnimation>& f);

  bool scaleToInitScale = false;
  Vector3 deltaScale{0, 0, 0};
  /// The easing curve; empty (or without keys) for a linear scaling.
  std::shared_ptr<AnimationCurve> animCurve = std::make_shared<AnimationCurve>();
  Vector3 initScale{1, 1, 1};
  RectTransform* rectTrans = nullptr;

 protected:
  Routine AnimateRoutine(bool reverse, bool fromCurState, AnimationEndAction endAction) override;
  bool CanAnimate() const override { return rectTrans != nullptr; }
};

/// Spins the element about z at `rotateSpeed` degrees per second of real time. With `animTime`
/// exactly 0 it never ends; otherwise it ends at `rotateSpeed` × `animTime` degrees.
class UIRotateAnimation : public UIAnimation {
 public:
  /// Reads the z angle the spin starts from.
  void Awake() override;
  /// True when the local z angle is the creation angle exactly.
  bool CheckInitState() override;

  /// Editor fields: the base's, rotateSpeed.
  static void Reflect(FieldList<UIRotateAnimation>& f);

  float rotateSpeed = 0;
  RectTransform* rectTrans = nullptr;

 protected:
  /// `reverse` is ignored.
  Routine AnimateRoutine(bool reverse, bool fromCurState, AnimationEndAction endAction) override;
  bool CanAnimate() const override { return rectTrans != nullptr; }

 private:
  float initAngleZ_ = 0;
};

/// Plays a set of animations backwards, or puts them back to their start.
class UIAnimationReverser : public Component {
 public:
  /// Starts every set entry reversed, in order.
  void StartAnimation();
  /// Switches every set entry's object off and on again, in order, which stops its routine
  /// (and starts it forward again when it animates on enable).
  void StopAnimation();

  /// Editor fields: animations.
  static void Reflect(FieldList<UIAnimationReverser>& f);

  /// Entries may be empty.
  std::vector<Handle<UIAnimation>> animations;
};

}  // namespace rs
