/*
 * Pushes a local pose for drawing and takes the push back within the frame. Play starts the clock
 * and a coroutine, LateUpdate saves the pose and applies the faded push, and the coroutine calls
 * Restore at the frame's end. applied_ tells whether the saved pose is still owed, and a negative
 * elapsed_ means idle.
 */
#include "game/feedback/TransformKick.h"

#include <cmath>
#include <numbers>

#include "framework/services/BehaviourExtensions.h"
#include "platform/core/Transform.h"
#include "platform/math/PortableMath.h"
#include "platform/math/Quaternion.h"
#include "platform/routines/Clock.h"
#include "platform/routines/Waits.h"

namespace rs {

void TransformKick::Reflect(FieldList<TransformKick>& f) {
  f.Field("offset", &TransformKick::offset);
  f.Field("angles", &TransformKick::angles);
  f.Field("duration", &TransformKick::duration);
  f.Field("frequency", &TransformKick::frequency);
}

void TransformKick::Play() {
  // A push still applied must come off first, or the next LateUpdate would save the pushed pose as
  // the base and the object would drift.
  Restore();
  elapsed_ = 0;
  BehaviourExtensions::RestartCoroutine(*this, restoreRoutine_, RestoreAtFrameEnd());
}

void TransformKick::LateUpdate() {
  if (elapsed_ < 0 || applied_) return;
  // Written as a negation so that a NaN duration also ends the kick, before anything is divided by
  // it.
  if (!(duration > 0) || elapsed_ >= duration) {
    elapsed_ = -1;
    return;
  }
  // The strength falls with the square: halfway through, fade is 0.5 and a quarter of the push is
  // left.
  const float fade = 1 - elapsed_ / duration;
  Vector3 strength(fade * fade, fade * fade, fade * fade);
  if (frequency > 0) {
    const float phase = 2 * std::numbers::pi_v<float> * frequency * elapsed_;
    strength.x *= PortableMath::Sin(phase);
    strength.y *= PortableMath::Sin(phase * 1.31f + 1.7f);
    strength.z *= PortableMath::Sin(phase * 0.77f + 3.1f);
  }
  Transform& t = GetTransform();
  basePosition_ = t.LocalPosition();
  baseRotation_ = t.LocalRotation();
  applied_ = true;
  t.SetLocalPositionAndRotation(basePosition_ + offset * strength,
                                baseRotation_ * Euler(angles * strength));
  // Advanced after use, so the first frame after Play gets the full, unfaded strength.
  elapsed_ += Time().DeltaTime();
}

void TransformKick::OnDisable() {
  Restore();
  elapsed_ = -1;
}

void TransformKick::Restore() {
  if (!applied_) return;
  applied_ = false;
  // The exact pose read before the push, so the next frame starts from identical values.
  GetTransform().SetLocalPositionAndRotation(basePosition_, baseRotation_);
}

Routine TransformKick::RestoreAtFrameEnd() {
  while (true) {
    co_yield WaitForEndOfFrame{};
    Restore();
    // The routine outlives the last push by one frame: LateUpdate sets elapsed_ below zero, and
    // the routine ends here.
    if (elapsed_ < 0) co_return;
    co_yield nullptr;
  }
}

}  // namespace rs
