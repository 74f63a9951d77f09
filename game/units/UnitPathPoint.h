#pragma once

#include <vector>

#include "game/units/PathSets.h"
#include "platform/core/Component.h"
#include "platform/core/MathFields.h"

namespace rs {

/// One point of a path: its object's world pose plus the timing, curves and sets of the segment
/// that ends here.
class UnitPathPoint : public Component {
 public:
  float StartDelayTime() const { return startDelayTime; }
  float MoveTime() const { return moveTime; }
  const AnimationCurve& MoveCurve() const { return moveCurve; }
  const AnimationCurve& RotateCurve() const { return rotateCurve; }
  const std::vector<ActivateSet>& ActivateSets() const { return activateSets; }
  const std::vector<AnimationSet>& AnimationSets() const { return animationSets; }
  /// The point object's world position, read now: moving the point moves the path.
  Vector3 Position() const;
  /// The point object's world rotation, read now.
  Quaternion Rotation() const;

  static void Reflect(FieldList<UnitPathPoint>& f);

 private:
  float startDelayTime = 0;
  float moveTime = 0;
  AnimationCurve moveCurve = AnimationCurve::Linear(0, 0, 1, 1);
  AnimationCurve rotateCurve = AnimationCurve::Linear(0, 0, 1, 1);
  std::vector<ActivateSet> activateSets;
  std::vector<AnimationSet> animationSets;
};

}  // namespace rs
