#pragma once

#include "framework/ui/animation/AnimationTiming.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Curve.h"
#include "platform/math/Vector.h"
#include "platform/routines/Routine.h"

namespace rs {

class RectTransform;
class Transform;

/// Base of the animations that move, rotate or scale any object over `AnimTime` seconds after
/// an optional `DelayTime`. It remembers the object's placement at creation and runs one
/// animation routine at a time; a new start replaces the running one without its end action.
class SimpleAnimation : public Component {
 public:
  /// Starts the animation unless the object is hidden in the hierarchy (then nothing happens
  /// and the end action never runs).
  void StartAnimation(bool reverse = false, AnimationEndAction endAction = {});

  /// Reads the starting placement.
  void Awake() override;
  /// Starts forward, without end action, when `AnimateOnEnable`.
  void OnEnable() override;

  /// The anchored position of a rectangular element, else the x and y of the local position.
  Vector2 InitPos() const { return initPos_; }
  void SetInitPos(Vector2 value) { initPos_ = value; }
  /// The local scale at creation.
  Vector3 InitScale() const { return initScale_; }
  void SetInitScale(Vector3 value) { initScale_ = value; }
  /// True from a start until the routine reaches its end; stays true when it is stopped.
  bool Animating() const { return animating_; }
  void SetAnimating(bool value) { animating_ = value; }

  /// Editor fields: AnimateOnEnable, AnimTime, DelayTime, UseRealTime, HideUntilDelay.
  static void Reflect(FieldList<SimpleAnimation>& f);

  bool AnimateOnEnable = false;
  float AnimTime = 0;
  float DelayTime = 0;
  bool UseRealTime = false;
  bool HideUntilDelay = false;

 protected:
  /// The animation as a new routine, not started.
  virtual Routine AnimateRoutine(bool reverse, AnimationEndAction endAction) = 0;
  /// Sets the anchored position of a rectangular element to x and y, else the local position.
  void SetPos(Vector3 position);
  void SetScale(Vector3 scale);
  /// Runs `routine` in place of the running one, once the shown-in-hierarchy test passed.
  void Restart(Routine routine);
  /// Calls the end action and marks the run over.
  void Finish(const AnimationEndAction& endAction);
  float FrameTime() { return animation::FrameTime(clock_.Of(*this), UseRealTime); }
  bool HasDelay() const { return DelayTime != 0; }

  RoutineHandle animateRoutine;
  Transform* trans = nullptr;
  RectTransform* rectTrans = nullptr;

 private:
  Vector2 initPos_{0, 0};
  Vector3 initScale_{1, 1, 1};
  bool animating_ = false;
  animation::CachedClock clock_;
};

/// Moves the object by `DeltaPos` from `InitPos` (or onto `InitPos` when `MoveToInitPos`).
class SimpleMoveAnimation : public SimpleAnimation {
 public:
  /// Sets `InitPos` and `DeltaPos` to the x and y of the given vectors.
  void Init(Vector3 initPos, Vector3 deltaPos);
  /// Puts the object back at `InitPos` (z 0); the scale is not touched.
  void Init();

  /// Editor fields: the base's, MoveToInitPos, DeltaPos, AnimCurve.
  static void Reflect(FieldList<SimpleMoveAnimation>& f);

  bool MoveToInitPos = false;
  Vector2 DeltaPos{0, 0};
  AnimationCurve AnimCurve;
  /// End position and signed displacement of the current or last run.
  Vector2 ToPos{0, 0};
  Vector2 CurDeltaPos{0, 0};

 protected:
  Routine AnimateRoutine(bool reverse, AnimationEndAction endAction) override;
};

/// Spins the object at `RotateSpeeds` degrees per second, or turns it towards given angles.
class SimpleRotateAnimation : public SimpleAnimation {
 public:
  /// Reads the local Euler angles after the base's creation step.
  void Awake() override;
  /// Sets the angles every spin and turn starts from, and the speeds.
  void Init(Vector3 initAngles, Vector3 rotateSpeeds);
  using SimpleAnimation::StartAnimation;
  /// Turns linearly from the creation angles to `endAngles` (degrees, no wrap-around).
  void StartAnimation(Vector3 endAngles, AnimationEndAction endAction = {});

  /// Editor fields: the base's, RotateSpeeds.
  static void Reflect(FieldList<SimpleRotateAnimation>& f);

  Vector3 RotateSpeeds{0, 0, 0};

 protected:
  /// The spin; `reverse` is ignored. With `AnimTime` exactly 0 it never ends.
  Routine AnimateRoutine(bool reverse, AnimationEndAction endAction) override;

 private:
  Routine TurnToRoutine(Vector3 endAngles, AnimationEndAction endAction);

  Vector3 initAngles_{0, 0, 0};
};

/// Scales the object by `DeltaScale` from `InitScale` (or onto it when `ScaleToInitScale`).
class SimpleScaleAnimation : public SimpleAnimation {
 public:
  /// Editor fields: the base's, ScaleToInitScale, DeltaScale, AnimCurve.
  static void Reflect(FieldList<SimpleScaleAnimation>& f);

  bool ScaleToInitScale = false;
  Vector3 DeltaScale{0, 0, 0};
  AnimationCurve AnimCurve;

 protected:
  Routine AnimateRoutine(bool reverse, AnimationEndAction endAction) override;
};

}  // namespace rs
