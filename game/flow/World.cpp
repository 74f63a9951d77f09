#include "game/flow/World.h"

#include "game/combat/Player.h"
#include "platform/core/GameObject.h"

namespace rs {

void World::Awake() {
  player = GetGameObject().GetComponentInChildren<Player>();
  stage = GetGameObject().GetComponentInChildren<Stage>();
}

void World::Init() {
  stage->Init();
  player->SetPath(*stage->Path());
  player->Init();
  stats = RunStats{};
}

void World::StartGame() { player->Play(); }

}  // namespace rs
