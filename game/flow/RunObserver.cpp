#include "game/flow/RunObserver.h"

#include <string_view>

#include "framework/ui/ScreenTrace.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/flow/MainScene.h"
#include "game/flow/RunTally.h"
#include "platform/core/Trace.h"

namespace rs {
namespace {

void TraceUnit(std::string_view ev, const Unit& unit) {
  if (Trace::Enabled()) Trace::Emit(ev, {{"unit", unit.Name()}});
}

/// The controller reacts only to the death of the player its world holds; so does the trace.
bool IsWorldPlayer(const Player& player) {
  const World* world = MainScene::GetWorld();
  return world && world->GetPlayer() == &player;
}

}  // namespace

void RunObserver::Watch(Unit& unit) {
  unit.ActivateAction.Add([&unit] { TraceUnit("activate", unit); });
  unit.PathEndAction.Add([&unit] { TraceUnit("path_end", unit); });
  if (auto* player = dynamic_cast<Player*>(&unit)) WatchPlayer(*player);
  if (auto* enemy = dynamic_cast<Enemy*>(&unit)) WatchEnemy(*enemy);
}

void RunObserver::WatchPlayer(Player& player) {
  player.ShotAction.Add([&player](bool rightHand) {
    if (Trace::Enabled()) Trace::Emit("shot", {{"hand", rightHand ? "right" : "left"}});
    if (RunTally* tally = RunTally::Current()) tally->CountShot(player.Time().FrameCount());
  });
  player.FinishAction.Add([] {
    if (Trace::Enabled()) Trace::Emit("finish");
  });
  player.DieAction.Add([&player] {
    if (Trace::Enabled() && IsWorldPlayer(player)) Trace::Emit("player_die");
  });
}

void RunObserver::WatchEnemy(Enemy& enemy) {
  enemy.HitAction.Add([&enemy] {
    TraceUnit("hit", enemy);
    if (RunTally* tally = RunTally::Current()) tally->CountHit();
  });
  // `countedRun` is this enemy's record of the run its kill was last counted in: one shot down
  // before its activation revived it counts once.
  enemy.KilledAction.Add([&enemy, countedRun = 0]() mutable {
    TraceUnit("die", enemy);
    if (RunTally* tally = RunTally::Current()) tally->CountKill(countedRun);
  });
}

void RunObserver::ScreenShown(const Component& screen, bool shown) {
  TraceScreenShown(screen, shown);
}

}  // namespace rs
