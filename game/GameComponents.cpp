#include "game/GameComponents.h"

#include "framework/services/ObjectManager.h"
#include "game/combat/Bullet.h"
#include "game/combat/CollisionDetector.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/combat/PlayerCamera.h"
#include "game/flow/MainScene.h"
#include "game/flow/ResetPosition.h"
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
  ComponentRegistry::Register<PathDemo>("PathDemo");
  ComponentRegistry::Register<Player>("Player");
  ComponentRegistry::Register<PlayerCamera>("PlayerCamera");
  ComponentRegistry::Register<Bullet>("Bullet");
  ComponentRegistry::Register<Enemy>("Enemy");
  ComponentRegistry::Register<Hostage>("Hostage");
  ComponentRegistry::Register<CollisionDetector>("CollisionDetector");
  ComponentRegistry::Register<Stage>("Stage");
  ComponentRegistry::Register<ResetPosition>("ResetPosition");
  ComponentRegistry::Register<World>("World");
  ComponentRegistry::Register<MainScene>("MainScene");
  ComponentRegistry::Register<MainUI>("MainUI");
  ComponentRegistry::Register<TitleScreen>("TitleScreen");
  ComponentRegistry::Register<PlayScreen>("PlayScreen");
  ComponentRegistry::Register<WinScreen>("WinScreen");
  ComponentRegistry::Register<LoseScreen>("LoseScreen");
  ComponentRegistry::Register<ObjectManager>("ObjectManager");
}

}  // namespace rs
