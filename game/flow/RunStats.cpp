/*
 * Looks up the current world's run counts, or null without a world.
 */
#include "game/flow/RunStats.h"

#include "game/flow/MainScene.h"

namespace rs {

RunStats* RunStats::Current() {
  World* world = MainScene::GetWorld();
  return world ? &world->Stats() : nullptr;
}

}  // namespace rs
