#pragma once

#include <vector>

#include "game/flow/TransformSnapshot.h"
#include "game/units/Unit.h"
#include "game/units/UnitPath.h"

namespace rs {

class GoalFlag;

/// The authored level: the player's path, the units and the obstacles a reset puts back.
class Stage : public Component {
 public:
  /// Finds the "PlayerPath" child's path and the units, records the obstacles' poses, and has
  /// the death of the last living enemy blow the goal flag apart.
  void Awake() override;
  /// The player's path; null when the stage has no direct child "PlayerPath" with a path.
  UnitPath* Path() const { return path.Get(); }
  /// Re-initialises every recorded unit, then restores every recorded obstacle pose, then puts
  /// the goal flag back together.
  void Init();
  /// Blows the goal flag apart, when the stage has one.
  void TouchGoal();
  /// True while an enemy of the stage is alive.
  bool AnyEnemyAlive() const;
  /// The stage's enemies still alive (an enemy not yet activated counts: it is still to beat).
  int EnemiesAlive() const;

  static void Reflect(FieldList<Stage>& f);

 private:
  std::vector<Handle<Transform>> obstacleParents;
  Handle<GoalFlag> goalFlag;
  std::vector<TransformSnapshot> obstacleSnapshots;
  Handle<UnitPath> path;
  std::vector<Handle<Unit>> units;
};

}  // namespace rs
