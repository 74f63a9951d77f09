/*
 * Builds a goal flag out of physics bodies and checks that it stands still, bursts away from the
 * player when touched, and can be restored. The flag records the starting positions of its blocks
 * and pillars; Touch releases the bodies and Init returns them to those positions. The tests step
 * the engine between these calls and compare local positions with the recorded ones.
 */
#include "framework/ui/GoalFlag.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace rs {
namespace {

/// A flag at (0, 0, 5) facing the player at the origin: two pillars and a row of three blocks
/// (a fourth, inactive, is not one of them), all kinematic as authored.
class GoalFlagTest : public ::testing::Test {
 protected:
  // The whole tree is put together detached, and the block parent and pillars are assigned before
  // the final AddToScene, so the flag finds them when it wakes.
  GoalFlagTest() {
    auto tree = engine.CreateDetached("GoalFlag");
    tree->GetTransform().SetLocalPosition({0, 0, 5});
    auto blocks = engine.CreateDetached("Blocks");
    Transform* blocksAt = &blocks->GetTransform();
    engine.AddToScene(std::move(blocks), &tree->GetTransform());
    // The blocks stand at x = -0.5, 0 and 0.5. The fourth, at x = 1, is deactivated before the
    // flag wakes and must not be collected.
    for (int i = 0; i < 4; ++i)
      Body("Block", {-0.5f + 0.5f * i, 2.5f, 0}, blocksAt).SetActive(i < 3);
    for (float x : {-1.0f, 1.0f})
      pillars.push_back(
          Body("Pillar", {x, 1.5f, 0}, &tree->GetTransform()).GetComponent<Rigidbody>());
    flag = &tree->AddComponent<GoalFlag>();
    flag->blockParent = blocksAt;
    flag->pillars = pillars;
    engine.AddToScene(std::move(tree));
  }
  GameObject& Body(const char* name, Vector3 at, Transform* parent) {
    auto body = engine.CreateDetached(name);
    body->GetTransform().SetLocalPosition(at);
    body->AddComponent<BoxCollider>();
    body->AddComponent<Rigidbody>().SetIsKinematic(true);
    return engine.AddToScene(std::move(body), parent);
  }
  // Lists blocks first and pillars second, the same order as InitPositions, so one index refers to
  // the same body in both.
  std::vector<Rigidbody*> Bodies() const {
    std::vector<Rigidbody*> all;
    for (auto& b : flag->blocks) all.push_back(b.Get());
    for (auto& p : flag->pillars) all.push_back(p.Get());
    return all;
  }
  std::vector<Vector3> InitPositions() const {
    std::vector<Vector3> all = flag->blockInitPositions;
    all.insert(all.end(), flag->pillarInitPositions.begin(), flag->pillarInitPositions.end());
    return all;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
  }

  Engine engine;
  // Declared after the engine, so it ends before the engine is destroyed.
  Engine::Scope scope{engine};
  std::vector<Handle<Rigidbody>> pillars;
  GoalFlag* flag = nullptr;
};

TEST_F(GoalFlagTest, StandsStillUntilTouchedThenEveryBodyFliesAwayFromThePlayer) {
  ASSERT_EQ(flag->blocks.size(), 3u);
  const std::vector<Vector3> start = InitPositions();
  Frames(30);
  for (size_t i = 0; i < start.size(); ++i)
    EXPECT_EQ(Bodies()[i]->GetTransform().LocalPosition(), start[i]);
  flag->Touch();
  Frames(30);
  for (size_t i = 0; i < start.size(); ++i) {
    Rigidbody& body = *Bodies()[i];
    EXPECT_FALSE(body.IsKinematic());
    // The player is at the origin and the flag at z = 5, so flying away means a growing z; half a
    // second has to give more than 0.2.
    EXPECT_GT(body.GetTransform().LocalPosition().z, start[i].z + 0.2f) << i;
  }
}

TEST_F(GoalFlagTest, InitAfterTouchPutsEveryBodyBackStillAndUnrotated) {
  flag->Touch();
  Frames(45);
  flag->Init();
  const std::vector<Vector3> start = InitPositions();
  // The first round checks the state right after Init, the second checks it again after 60 frames.
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < start.size(); ++i) {
      const Transform& t = Bodies()[i]->GetTransform();
      EXPECT_TRUE(Bodies()[i]->IsKinematic());
      EXPECT_EQ(t.LocalPosition(), start[i]) << i;
      EXPECT_EQ(t.LocalRotation(), IdentityQuaternion()) << i;
    }
    Frames(60);  // held still: gravity does not move it
  }
}

}  // namespace
}  // namespace rs
