#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/math/Curve.h"
#include "platform/routines/Clock.h"

namespace rs {

/// What an animation calls once it has applied its end value; empty for none.
using AnimationEndAction = std::function<void()>;

namespace animation {

/// The easing factor at `t`: the curve's value when it has a key, else `t` itself.
inline float Ease(const AnimationCurve* curve, float t) {
  return curve && curve->Length() > 0 ? curve->Evaluate(t) : t;
}
inline float Ease(const AnimationCurve& curve, float t) { return Ease(&curve, t); }

/// The factor of a scale run: a reversed run with a curve is the time mirror of the forward run.
inline float MirroredEase(const AnimationCurve* curve, float t, bool reverse) {
  if (!curve || curve->Length() == 0) return t;
  return reverse ? 1 - curve->Evaluate(1 - t) : curve->Evaluate(t);
}

/// The clocks of a component's engine, looked up once: a component never changes engine, and
/// the look-up through the object costs more than an animation step.
class CachedClock {
 public:
  const Clock& Of(const Component& host) {
    if (!clock_) clock_ = &host.Time();
    return *clock_;
  }

 private:
  const Clock* clock_ = nullptr;
};

/// The duration of the last frame, in real or in scaled time.
inline float FrameTime(const Clock& clock, bool realTime) {
  return realTime ? clock.UnscaledDeltaTime() : clock.DeltaTime();
}

}  // namespace animation
}  // namespace rs
