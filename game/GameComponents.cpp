#include "game/GameComponents.h"

#include "game/units/PathDemo.h"
#include "game/units/Unit.h"
#include "game/units/UnitPath.h"
#include "game/units/UnitPathPoint.h"
#include "platform/scene/ComponentRegistry.h"

namespace rs {

void RegisterGameComponents() {
  ComponentRegistry::Register<UnitPath>("UnitPath");
  ComponentRegistry::Register<UnitPathPoint>("UnitPathPoint");
  ComponentRegistry::Register<Unit>("Unit");
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<PathDemo>("PathDemo");
}

}  // namespace rs
