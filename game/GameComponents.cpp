/*
 * Registers the component types a game scene can use and remembers which of them were registered
 * here. RegisterGameComponents installs the run's watchers, lets the framework register its own
 * components, then passes the game's types one by one through Register, which adds them both to
 * the shared registry and to a private list. IsGameComponentType answers from that list, so it
 * gives false until registration has run.
 */
#include "game/GameComponents.h"

#include <algorithm>
#include <vector>

#include "framework/houseads/FrameworkHouseAdComponents.h"
#include "framework/services/FrameworkServiceComponents.h"
#include "framework/services/ObjectManager.h"
#include "framework/services/PlayerPrefsManager.h"
#include "framework/services/PublishManager.h"
#include "framework/ui/FrameworkUiComponents.h"
#include "game/combat/Bullet.h"
#include "game/combat/CollisionDetector.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/combat/PlayerCamera.h"
#include "game/feedback/DeathFeedback.h"
#include "game/feedback/HitFlash.h"
#include "game/feedback/ImpactDust.h"
#include "game/feedback/ShotFeedback.h"
#include "game/feedback/Tracer.h"
#include "game/feedback/TransformKick.h"
#include "game/flow/MainScene.h"
#include "game/flow/PauseScreen.h"
#include "game/flow/ResetPosition.h"
#include "game/flow/RunHud.h"
#include "game/flow/RunObserver.h"
#include "game/flow/RunStatsPanel.h"
#include "game/flow/Screens.h"
#include "game/units/PathDemo.h"
#include "game/units/Unit.h"
#include "game/units/UnitPath.h"
#include "game/units/UnitPathPoint.h"
#include "platform/core/ComponentRegistry.h"

namespace rs {

namespace {

// Built on first use, so it is ready whenever registration is called. It holds addresses of type
// descriptors, and types are compared by address, not by name.
std::vector<const ComponentType*>& GameTypes() {
  static std::vector<const ComponentType*> types;
  return types;
}

template <class T>
void Register(const char* name) {
  ComponentRegistry::Register<T>(name);
  auto& types = GameTypes();
  // Keeps one entry per type when registration is run again, for instance for another engine in
  // the same process.
  if (std::find(types.begin(), types.end(), &TypeOf<T>()) == types.end())
    types.push_back(&TypeOf<T>());
}

}  // namespace

// A null type gives false, since only addresses of real descriptors are stored.
bool IsGameComponentType(const ComponentType* type) {
  auto& types = GameTypes();
  return std::find(types.begin(), types.end(), type) != types.end();
}

void RegisterGameComponents() {
  // The trace and the run's counts are kept beside the game, not in it.
  Unit::SetWatcher(&RunObserver::Watch);
  SetScreenWatcher(&RunObserver::ScreenShown);
  // The game's scenes carry the framework's managers and dialogs.
  RegisterFrameworkServiceComponents();
  // Types registered by these framework calls do not enter the list above, so IsGameComponentType
  // is false for them unless they are also registered below.
  RegisterFrameworkHouseAdComponents();
  RegisterFrameworkUiComponents();
  // The name is given separately from the class, so renaming a class does not change the name it
  // is registered under.
  Register<UnitPath>("UnitPath");
  Register<UnitPathPoint>("UnitPathPoint");
  Register<Unit>("Unit");
  Register<PathDemo>("PathDemo");
  Register<Player>("Player");
  Register<PlayerCamera>("PlayerCamera");
  Register<Bullet>("Bullet");
  Register<Enemy>("Enemy");
  Register<Hostage>("Hostage");
  Register<CollisionDetector>("CollisionDetector");
  Register<Stage>("Stage");
  Register<ResetPosition>("ResetPosition");
  Register<World>("World");
  Register<MainScene>("MainScene");
  Register<MainUI>("MainUI");
  Register<TitleScreen>("TitleScreen");
  Register<PlayScreen>("PlayScreen");
  Register<WinScreen>("WinScreen");
  Register<LoseScreen>("LoseScreen");
  // These three come from the framework's services, yet being registered here makes them count as
  // game types.
  Register<ObjectManager>("ObjectManager");
  Register<PublishManager>("PublishManager");
  Register<PlayerPrefsManager>("PlayerPrefsManager");
  // Shot and hit feedback, the end screens' counts.
  Register<TransformKick>("TransformKick");
  Register<ShotFeedback>("ShotFeedback");
  Register<HitFlash>("HitFlash");
  Register<Tracer>("Tracer");
  Register<ImpactDust>("ImpactDust");
  Register<DeathFeedback>("DeathFeedback");
  Register<RunStatsPanel>("RunStatsPanel");
  Register<RunHud>("RunHud");
  Register<PauseScreen>("PauseScreen");
}

}  // namespace rs
