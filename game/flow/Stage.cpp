/*
 * Gathers a stage's player path, units and obstacle transforms in Awake, and returns the units,
 * obstacles and goal flag to their start in Init. Awake has to come first, because Init works from
 * the lists it fills. Enemy counts are not stored: they are taken by walking the units at each
 * call.
 */
#include "game/flow/Stage.h"

#include "framework/ui/GoalFlag.h"
#include "game/combat/Enemy.h"
#include "platform/core/GameObject.h"

namespace rs {

void Stage::Reflect(FieldList<Stage>& f) {
  f.Field("obstacleParents", &Stage::obstacleParents);
  f.Field("goalFlag", &Stage::goalFlag);
}

void Stage::Awake() {
  GameObject* playerPath = GetGameObject().FindChild("PlayerPath");
  // Stays null when the child or its UnitPath is missing, so users of the path have to expect
  // that.
  path = playerPath ? playerPath->GetComponent<UnitPath>() : nullptr;

  std::vector<Unit*> found;
  GetGameObject().GetComponentsInChildren(found);
  units.assign(found.begin(), found.end());
  // The shot that kills the last enemy blows the goal flag apart.
  for (Unit* unit : found)
    if (auto* enemy = dynamic_cast<Enemy*>(unit))
      enemy->DieAction.Add(*this, [this] {
        // The dying enemy is part of this check, so it must already read as not alive when it
        // raises DieAction. With three enemies, the first two deaths still find one alive and
        // leave the flag alone.
        if (!AnyEnemyAlive()) TouchGoal();
      });

  obstacleSnapshots.clear();
  for (auto& parent : obstacleParents) {
    if (!parent) continue;
    std::vector<Transform*> transforms;
    parent->GetGameObject().GetComponentsInChildren(transforms);
    for (Transform* t : transforms) obstacleSnapshots.emplace_back(*t);
  }
}

void Stage::Init() {
  for (auto& unit : units)
    if (Unit* u = unit.Get()) u->Init();
  for (const auto& snapshot : obstacleSnapshots) snapshot.Restore();
  if (GoalFlag* flag = goalFlag.Get()) flag->Init();
}

bool Stage::AnyEnemyAlive() const {
  // The list holds units of other kinds as well; for those, and for an empty handle, the cast
  // gives null and they are passed over.
  for (const auto& unit : units)
    if (const auto* enemy = dynamic_cast<const Enemy*>(unit.Get()); enemy && enemy->IsAlive())
      return true;
  return false;
}

int Stage::EnemiesAlive() const {
  int alive = 0;
  for (const auto& unit : units)
    if (const auto* enemy = dynamic_cast<const Enemy*>(unit.Get()); enemy && enemy->IsAlive())
      ++alive;
  return alive;
}

void Stage::TouchGoal() {
  if (GoalFlag* flag = goalFlag.Get()) flag->Touch();
}

}  // namespace rs
