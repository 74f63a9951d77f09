/*
 * Runs the cycle of a game: Init restores the stage, the player and the tally, then StartGame
 * opens the run.
 */
#include "game/flow/World.h"

#include <vector>

#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "platform/core/GameObject.h"
#include "platform/routines/Clock.h"

namespace rs {

void World::Awake() {
  player = GetGameObject().GetComponentInChildren<Player>();
  stage = GetGameObject().GetComponentInChildren<Stage>();
  std::vector<Enemy*> enemies;
  GetGameObject().GetComponentsInChildren(enemies, true);
  for (Enemy* enemy : enemies)
    enemy->AttackLandAction.Add(*this, [this] {
      if (Player* target = player.Get()) target->Die();
    });
}

void World::Init() {
  stage->Init();
  // The path comes before the player's Init, which puts the player at the start pose recorded by
  // SetPath.
  player->SetPath(*stage->Path());
  player->Init();
  tally.Reset();
}

void World::StartGame() {
  tally.Open(Time().FrameCount());
  player->Play();
}

}  // namespace rs
