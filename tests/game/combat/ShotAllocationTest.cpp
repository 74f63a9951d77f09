// Heap allocations of a shot on the default stage once the pools are warm: none, from the press
// through the bullet's flight, its hit and destruction to the impact effect's return.
#include <gtest/gtest.h>

#include "game/combat/Player.h"
#include "game/flow/MainScene.h"
#include "platform/core/Engine.h"
#include "platform/core/SlotPool.h"
#include "tests/game/GameScenes.h"
#include "tests/support/AllocationCounter.h"

namespace rs {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFramesPerShot = 200;  // the bullet's flight, its hit and the effect's 2 s return

class ShotAllocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SlotPool::kHeapOnly) GTEST_SKIP() << "objects come from the heap in this build";
    PrepareStage();
    LoadStage(engine, StageScene::Default(test::GameAssets()));
    for (int i = 0; i < 3; ++i) engine.Step(kDt);
  }
  /// Heap allocations of one shot at `target` through its whole life, by the test's thread
  /// alone: a video decoder's thread may allocate meanwhile.
  long Shot(Vector3 target) {
    Player& player = *MainScene::GetWorld()->GetPlayer();
    return static_cast<long>(test::CountThreadAllocations([&] {
      player.Shoot(target);
      for (int f = 0; f < kFramesPerShot; ++f) engine.Step(kDt);
    }));
  }
  Engine engine;
};

TEST_F(ShotAllocationTest, AWarmShotAllocatesNothing) {
  const Vector3 wall(-2, 1.5f, 15.0f);     // the face of the first brick wall
  EXPECT_GT(Shot(wall), 0);                // the pool's first copies: the count sees them
  for (int i = 0; i < 3; ++i) Shot(wall);  // lists grown
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Shot(wall), 0) << "shot " << i;
}

}  // namespace
}  // namespace rs
