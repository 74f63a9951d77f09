/*
 * Drives ParticleSystem through a real Engine: objects are made inactive, given their settings,
 * then activated, and the burst that activation sets off is checked at once and again after
 * fixed-size steps. Because activation is the trigger, settings that should shape a burst have to
 * be in place before it. The cases cover motion and lifetime, repeatable seeds, and settings that
 * give no particles.
 */
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"

namespace rs {
namespace {

// The copy keeps particle order, so comparing two results also compares the order of the
// particles.
std::vector<Vector3> Positions(const ParticleSystem& system) {
  std::vector<Vector3> out;
  for (const Particle& p : system.Particles()) out.push_back(p.position);
  return out;
}

class ParticleSystemTest : public testing::Test {
 protected:
  // The object is switched off before the component is added, so adding it sets off no burst with
  // default settings.
  ParticleSystem& MakeInactive(Vector3 position) {
    GameObject& go = engine.CreateObject("Impact");
    go.SetActive(false);
    go.GetTransform().SetPosition(position);
    return go.AddComponent<ParticleSystem>();
  }
  Engine engine;
};

TEST_F(ParticleSystemTest, ActivationBurstsWithTheStartSettingsAndParticlesFlyAndDie) {
  ParticleSystem& system = MakeInactive(Vector3(1, 2, 3));
  system.SetBurstCount(12);
  system.SetStartSizeZ(4);
  system.SetStartSpeed(2);
  system.SetStartLifetime(0.5f);
  system.SetStartColor(Color{1, 0, 0, 1});
  EXPECT_FALSE(system.IsAlive());
  system.GetGameObject().SetActive(true);
  ASSERT_EQ(system.ParticleCount(), 12);
  for (const Particle& p : system.Particles()) {
    EXPECT_EQ(p.position, Vector3(1, 2, 3));
    EXPECT_NEAR(Magnitude(p.velocity), 2, 1e-5f);
    EXPECT_EQ(p.size, Vector3(1, 1, 4));
    EXPECT_EQ(p.color, (Color{1, 0, 0, 1}));
  }
  engine.Step(0.1f);
  for (const Particle& p : system.Particles()) {
    // Speed 2 for 0.1 s gives 0.2 from the start point, whatever the direction.
    EXPECT_NEAR(Distance(p.position, Vector3(1, 2, 3)), 0.2f, 1e-5f);
    EXPECT_NEAR(p.age, 0.1f, 1e-6f);
  }
  // Four more steps bring the age to 0.5 s, the whole lifetime, so the particles are gone.
  for (int i = 0; i < 4; ++i) engine.Step(0.1f);
  EXPECT_FALSE(system.IsAlive());

  // Hidden and shown again (a pooled effect): a fresh burst.
  system.GetGameObject().SetActive(false);
  system.GetGameObject().SetActive(true);
  EXPECT_EQ(system.ParticleCount(), 12);
}

TEST_F(ParticleSystemTest, BurstsAreReproducibleFromTheSeed) {
  ParticleSystem& a = MakeInactive(Vector3(0));
  ParticleSystem& b = MakeInactive(Vector3(0));
  a.SetRandomSeed(7);
  b.SetRandomSeed(7);
  a.GetGameObject().SetActive(true);
  b.GetGameObject().SetActive(true);
  engine.Step(0.1f);
  EXPECT_EQ(Positions(a), Positions(b));
  // Directions spread over the sphere rather than repeating one.
  EXPECT_NE(Positions(a)[0], Positions(a)[1]);
  ParticleSystem& c = MakeInactive(Vector3(0));
  c.SetRandomSeed(8);
  c.GetGameObject().SetActive(true);
  engine.Step(0.1f);
  a.Clear();
  a.Emit(10);
  EXPECT_NE(a.Particles()[0].velocity, c.Particles()[0].velocity);
}

TEST_F(ParticleSystemTest, NothingIsEmittedWithoutCountOrLifetime) {
  ParticleSystem& zeroCount = MakeInactive(Vector3(0));
  zeroCount.SetBurstCount(0);
  ParticleSystem& zeroLife = MakeInactive(Vector3(0));
  zeroLife.SetStartLifetime(0);
  zeroCount.GetGameObject().SetActive(true);
  zeroLife.GetGameObject().SetActive(true);
  EXPECT_FALSE(zeroCount.IsAlive());
  EXPECT_FALSE(zeroLife.IsAlive());
}

}  // namespace
}  // namespace rs
