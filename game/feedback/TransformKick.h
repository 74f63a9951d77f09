#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathFields.h"
#include "platform/routines/Routine.h"

namespace rs {

/// A brief, purely visual push of its object: a gun's recoil, a camera's shake. The push is
/// added to the local pose in the after-frame step and taken off again at the end of the same
/// frame, after drawing, so everything the game reads during a frame (the camera's rays, the
/// muzzles, the path routine's moves) sees the pose without it.
class TransformKick : public Component {
 public:
  /// Kicks from full strength again, fading to nothing over `duration` seconds of scaled time.
  void Play();
  /// True from Play until the kick has faded out.
  bool Playing() const { return elapsed_ >= 0; }

  /// Adds the push to the local pose for drawing.
  void LateUpdate() override;
  /// Takes a push still applied off.
  void OnDisable() override;

  /// Editor fields: offset, angles, duration, frequency.
  static void Reflect(FieldList<TransformKick>& f);

  /// Local position offset at full strength.
  Vector3 offset{0, 0, 0};
  /// Local Euler angles (degrees) added at full strength.
  Vector3 angles{0, 0, 0};
  /// Seconds (scaled) the kick takes to fade out.
  float duration = 0.15f;
  /// 0: one push that fades (a recoil); above 0: back and forth about this many times a
  /// second on each axis, with a phase of its own per axis (a shake).
  float frequency = 0;

 private:
  Routine RestoreAtFrameEnd();
  void Restore();

  float elapsed_ = -1;  // below 0: not playing
  bool applied_ = false;
  Vector3 basePosition_{0, 0, 0};
  Quaternion baseRotation_{1, 0, 0, 0};
  RoutineHandle restoreRoutine_;
};

}  // namespace rs
