#include <algorithm>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rs {
namespace {

class RigidbodyTest : public testing::Test {
 protected:
  Rigidbody& Body(const char* name, Vector3 position) {
    GameObject& go = engine.CreateObject(name);
    go.GetTransform().SetPosition(position);
    go.AddComponent<BoxCollider>();
    return go.AddComponent<Rigidbody>();
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i) engine.Step(0.02f);
  }

  Engine engine;
};

TEST_F(RigidbodyTest, GravityMovesDynamicBodiesOnlyInTheFixedStep) {
  Rigidbody& falling = Body("Falling", Vector3(0, 10, 0));
  Rigidbody& floating = Body("Floating", Vector3(5, 10, 0));
  floating.SetUseGravity(false);
  Rigidbody& kinematic = Body("Kinematic", Vector3(10, 10, 0));
  kinematic.SetIsKinematic(true);

  engine.Step(0.01f);  // less than a fixed step: nothing moves
  EXPECT_FLOAT_EQ(falling.GetTransform().Position().y, 10);
  Run(1);
  // Free fall for about a second: 10 - g t^2 / 2, give or take one step of integration.
  EXPECT_NEAR(falling.GetTransform().Position().y, 10 - 0.5f * 9.81f, 0.25f);
  EXPECT_NEAR(falling.Velocity().y, -9.81f, 0.1f);
  EXPECT_FLOAT_EQ(floating.GetTransform().Position().y, 10);
  EXPECT_FLOAT_EQ(kinematic.GetTransform().Position().y, 10);

  // A raycast sees the falling body where the last step put it.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 20, 0), Vector3(0, -1, 0), hit));
  EXPECT_NEAR(hit.point.y, falling.GetTransform().Position().y + 0.5f, 1e-3f);
}

TEST_F(RigidbodyTest, DynamicBodiesComeToRestOnStaticAndKinematicColliders) {
  GameObject& ground = engine.CreateObject("Ground");
  ground.AddComponent<BoxCollider>().SetSize(Vector3(20, 1, 20));
  Rigidbody& box = Body("Box", Vector3(0, 3, 0));
  Rigidbody& platform = Body("Platform", Vector3(8, 1, 0));
  platform.SetIsKinematic(true);
  Rigidbody& rider = Body("Rider", Vector3(8, 3, 0));
  Run(3);
  EXPECT_NEAR(box.GetTransform().Position().y, 1.0f, 0.05f);
  EXPECT_NEAR(rider.GetTransform().Position().y, 2.0f, 0.05f);
}

TEST_F(RigidbodyTest, ExplosionPushesAwayWithFalloffAndOnlyWithinItsRadius) {
  Physics::SetGravity(Vector3(0));
  struct Case {
    Vector3 position;
    bool kinematic;
    bool pushed;
  };
  const Case cases[] = {
      {Vector3(3, 0, 0), false, true},
      {Vector3(0, 0, 6), false, true},
      {Vector3(0, 0, -20), false, false},  // beyond the radius
      {Vector3(-3, 0, 0), true, false},    // kinematic bodies ignore forces
  };
  std::vector<Rigidbody*> bodies;
  for (const Case& c : cases) {
    Rigidbody& body = Body("Body", c.position);
    body.SetIsKinematic(c.kinematic);
    bodies.push_back(&body);
  }
  for (Rigidbody* body : bodies) body->AddExplosionForce(200, Vector3(0), 10);
  engine.Step(0.02f);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(i);
    const Vector3 velocity = bodies[i]->Velocity();
    if (!cases[i].pushed) {
      EXPECT_EQ(velocity, Vector3(0));
      continue;
    }
    // Force 200 (1 - d / 10) for one 0.02 s step on a body of mass 1.
    const float expected = 200 * (1 - Magnitude(cases[i].position) / 10) * 0.02f;
    EXPECT_NEAR(Magnitude(velocity), expected, 1e-3f);
    EXPECT_GT(Dot(velocity, cases[i].position), 0);
  }
}

TEST_F(RigidbodyTest, KinematicSwitchAndTeleportsTakeEffectAtOnce) {
  Physics::SetGravity(Vector3(0));
  Rigidbody& body = Body("Block", Vector3(0, 0, 0));
  body.SetIsKinematic(true);
  Run(0.2f);
  body.GetTransform().SetPosition(Vector3(0, 5, 0));  // reset pose while kinematic
  body.SetIsKinematic(false);
  body.AddForce(Vector3(0, 0, 50), ForceMode::Impulse);
  engine.Step(0.02f);
  EXPECT_NEAR(body.GetTransform().Position().y, 5, 1e-4f);
  EXPECT_NEAR(body.GetTransform().Position().z, 1, 1e-3f);  // 50 units/s for 0.02 s
  body.SetIsKinematic(true);
  engine.Step(0.02f);
  EXPECT_NEAR(body.GetTransform().Position().z, 1, 1e-3f);
  EXPECT_EQ(body.Velocity(), Vector3(0));
}

// A kinematic platform that has rested for a while and then grows in place carries a rider on its
// new top: the step sees the body's new size although its pose never changed.
TEST_F(RigidbodyTest, ARestingKinematicPlatformThatGrowsCarriesRidersOnItsNewTop) {
  Rigidbody& platform = Body("Platform", Vector3(0, 0, 0));
  platform.SetIsKinematic(true);
  auto& box = *platform.GetGameObject().GetComponent<BoxCollider>();
  box.SetSize(Vector3(4, 1, 4));
  Run(1);
  box.SetSize(Vector3(4, 3, 4));  // the top goes from 0.5 to 1.5
  Run(0.5f);
  Rigidbody& rider = Body("Rider", Vector3(0, 4, 0));
  float lowest = 4;
  for (int i = 0; i < 150; ++i) {
    engine.Step(0.02f);
    lowest = std::min(lowest, rider.GetTransform().Position().y);
  }
  EXPECT_NEAR(rider.GetTransform().Position().y, 2.0f, 0.05f);
  EXPECT_GT(lowest, 1.9f);  // it never sank into the grown box
}

}  // namespace
}  // namespace rs
