/*
 * Gathers a path's points as handles, so a destroyed point can be detected later.
 */
#include "game/units/UnitPath.h"

#include "platform/core/GameObject.h"

namespace rs {

void UnitPath::Awake() {
  std::vector<UnitPathPoint*> found;
  GetGameObject().GetComponentsInChildren(found);
  points.assign(found.begin(), found.end());
}

}  // namespace rs
