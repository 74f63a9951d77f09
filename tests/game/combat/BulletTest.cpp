#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "framework/services/ObjectManager.h"
#include "game/combat/Bullet.h"
#include "game/combat/Enemy.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "tests/game/GameScenes.h"

namespace rs::test {
namespace {

constexpr float kDt = 1.0f / 64;  // one physics step per frame; a bullet moves one unit a step

bool Reject(GameObject&, Vector3) { return false; }

/// A pool, a wall whose front face is at z = `wallFace` (one unit thick), an enemy and a
/// hostage standing on the line y = 0 (their bodies reach from y = 0 to 2), and the stage's
/// bullet template, fired the way the player fires it.
class BulletTest : public ::testing::Test {
 protected:
  void Load(float wallFace, float enemyZ = 100, float hostageZ = 100) {
    templates =
        LoadScene(engine, {{"settings", {{"fixedDeltaTime", kDt}}},
                           {"templates", ShotTemplates()},
                           {"objects",
                            {{{"name", "Pool"}, {"components", {{{"type", "ObjectManager"}}}}},
                             BoxJson("Wall", {0, 0, wallFace + 0.5f}, {40, 40, 1}),
                             EnemyJson("Target", {0, 0, enemyZ}),
                             HostageJson("Hostage", {0, 0, hostageZ})}}})
            .templates;
    Frames(1);        // the enemy takes its path
    Target().Init();  // as the stage's reset does: at its start, alive
    shooter = engine.CreateObject("Shooter");
  }
  /// A copy of the bullet template at `from`, aimed along `direction`, with the hit test (tied
  /// to the shooter object).
  Handle<GameObject> Fire(Vector3 from, Vector3 direction,
                          std::function<bool(GameObject&, Vector3)> test, float speed = 64,
                          float lifeDuration = 1) {
    auto copy = engine.CloneDetached(*templates.at("Bullet"));
    copy->SetActive(false);
    GameObject& shot = engine.AddToScene(std::move(copy));
    Bullet& bullet = *shot.GetComponent<Bullet>();
    bullet.Direction = direction;
    bullet.HitUnitAction.Set(*shooter, std::move(test));
    bullet.speed = speed;
    bullet.lifeDuration = lifeDuration;
    shot.GetTransform().SetPosition(from);
    shot.SetActive(true);
    return shot;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
  /// Steps until the bullet is hidden by an accepted contact; that step's number, or -1 when
  /// it flew `limit` steps or expired without one.
  int StepsUntilContact(const Handle<GameObject>& shot, int limit = 40) {
    for (int step = 1; step <= limit; ++step) {
      Frames(1);
      if (!shot) return -1;
      if (!shot->ActiveSelf()) return step;
    }
    return -1;
  }
  std::vector<Handle<GameObject>>& PoolList() {
    return *ObjectManager::objectPool().at("Impact").Instaces;
  }
  /// Impact effects out of the pool: the copies named "Impact" that are not in its list.
  std::vector<GameObject*> ImpactsInUse() {
    std::vector<Transform*> all;
    for (auto& root : engine.Roots()) root->GetComponentsInChildren(all, true);
    std::vector<GameObject*> out;
    for (Transform* t : all) {
      GameObject& o = t->GetGameObject();
      if (o.Name() != "Impact" || !o.GetComponent<ParticleSystem>()) continue;
      const auto& list = PoolList();
      if (std::find(list.begin(), list.end(), Handle<GameObject>(o)) == list.end())
        out.push_back(&o);
    }
    return out;
  }
  Enemy& Target() { return *engine.Find("Target")->GetComponent<Enemy>(); }

  Engine engine;
  std::map<std::string, Handle<GameObject>> templates;
  Handle<GameObject> shooter;
};

struct ContactCase {
  const char* name;
  float wallFace;
  int step;  // the step of the contact; -1 for none
};
void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class BulletContactTest : public BulletTest, public ::testing::WithParamInterface<ContactCase> {};

// Each step moves the bullet one unit, then looks one move ahead of where it now is. The first
// step has no previous position and looks nowhere, so a wall within reach of it is flown into
// and, once the bullet is inside, never seen.
TEST_P(BulletContactTest, EachStepLooksAheadByItsLastMove) {
  Load(GetParam().wallFace);
  const auto shot = Fire({0, 1, 0}, {0, 0, 1}, Reject);
  EXPECT_EQ(StepsUntilContact(shot), GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(Walls, BulletContactTest,
                         ::testing::Values(ContactCase{"WithinTheFirstMove", 0.5f, -1},
                                           ContactCase{"WithinTheSecondMove", 1.5f, -1},
                                           ContactCase{"AheadOfTheSecondStep", 2.5f, 2},
                                           ContactCase{"Far", 7.25f, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletTest, ABulletWithoutSpeedNeverHitsAndExpiresAfterItsLife) {
  Load(0.05f);  // the wall's face a twentieth of a unit ahead
  const auto shot = Fire({0, 1, 0}, {0, 0, 1}, Reject, 0, 16 * kDt);
  Frames(15);
  ASSERT_TRUE(shot);
  EXPECT_TRUE(shot->ActiveSelf());
  Frames(1);
  EXPECT_FALSE(shot);
  EXPECT_TRUE(ImpactsInUse().empty());
}

TEST_F(BulletTest, AContactInTheStepItsLifeRunsOutStillCounts) {
  Load(3.5f);
  const auto shot = Fire({0, 1, 0}, {0, 0, 1}, Reject, 64, 3 * kDt);
  Frames(3);
  EXPECT_FALSE(shot);  // destroyed at the end of that step's frame
  ASSERT_EQ(ImpactsInUse().size(), 1u);
  EXPECT_TRUE(ImpactsInUse()[0]->ActiveSelf());
}

// Scenery: the effect shows at once, a tenth of a unit off the surface, facing out of it,
// small; two seconds later it is back in the pool.
TEST_F(BulletTest, ASceneryHitShowsItsEffectAtOnceAndReturnsItAfterTwoSeconds) {
  Load(6.5f);
  int tests = 0;
  const auto shot = Fire({-3, 1, 0}, {1, 0, 1}, [&](GameObject&, Vector3) {
    ++tests;
    return true;
  });
  ASSERT_GT(StepsUntilContact(shot), 0);
  EXPECT_EQ(tests, 0);  // scenery is not offered to the hit test
  const auto inUse = ImpactsInUse();
  ASSERT_EQ(inUse.size(), 1u);
  GameObject& impact = *inUse[0];
  EXPECT_TRUE(impact.ActiveSelf());
  const Vector3 expected = shot->GetTransform().Position() + Vector3(0, 0, -0.1f);
  EXPECT_LT(Distance(impact.GetTransform().Position(), expected), 1e-4f);
  EXPECT_LT(Distance(impact.GetTransform().Forward(), Vector3(0, 0, 1)), 1e-4f);
  EXPECT_FLOAT_EQ(impact.GetComponent<ParticleSystem>()->StartSizeZ(), 0.5f);
  Frames(64);  // one second: the bullet is gone, the effect still shows
  EXPECT_FALSE(shot);
  EXPECT_TRUE(impact.ActiveSelf());
  Frames(65);
  EXPECT_FALSE(impact.ActiveSelf());
  EXPECT_EQ(impact.Parent(), engine.Find("Pool/Impact"));
  EXPECT_EQ(std::count(PoolList().begin(), PoolList().end(), Handle<GameObject>(impact)), 1);
}

// A unit: the effect is pinned hidden to the body part four first children down, facing along
// the shot, large, and shows only when the enemy dies. A second bullet at the dying enemy is
// refused and flies on to the wall behind.
TEST_F(BulletTest, AnEnemyHitPinsTheEffectToItsBodyUntilItDies) {
  Load(11.5f, 5);
  Enemy& enemy = Target();
  std::vector<std::string> offered;
  std::vector<Vector3> directions;
  auto hit = [&](GameObject& object, Vector3 direction) {
    offered.push_back(object.Name());
    directions.push_back(direction);
    return object.GetComponentInParent<Enemy>()->Hit(direction);
  };
  const Vector3 aim = Normalized(Vector3(0.2f, 0, 1));
  const auto first = Fire({-0.6f, 1, 0}, aim, hit);
  ASSERT_GT(StepsUntilContact(first), 0);
  ASSERT_EQ(offered, std::vector<std::string>{"Target"});
  EXPECT_LT(Distance(directions[0], aim), 1e-4f);  // the bullet's own forward axis
  ASSERT_EQ(ImpactsInUse().size(), 1u);
  GameObject& impact = *ImpactsInUse()[0];
  GameObject* chest = engine.Find("Target/Rig/Hips/Spine/Chest");
  EXPECT_FALSE(impact.ActiveSelf());
  EXPECT_EQ(impact.Parent(), chest);
  EXPECT_LT(Distance(impact.GetTransform().Forward(), aim), 1e-4f);
  EXPECT_FLOAT_EQ(impact.GetComponent<ParticleSystem>()->StartSizeZ(), 4.0f);

  const auto second = Fire({0, 1, 0}, {0, 0, 1}, hit);
  int frames = 0;
  while (enemy.IsAlive() && frames++ < 20) {
    EXPECT_FALSE(impact.ActiveSelf());
    Frames(1);
  }
  EXPECT_TRUE(impact.ActiveSelf());
  EXPECT_EQ(impact.Parent(), chest);
  EXPECT_GT(StepsUntilContact(second), 0);  // on to the wall
  EXPECT_EQ(offered, (std::vector<std::string>{"Target", "Target"}));
  EXPECT_GT(second->GetTransform().Position().z, 10);
  EXPECT_EQ(ImpactsInUse().size(), 2u);
  Frames(140);
  EXPECT_TRUE(ImpactsInUse().empty());
}

struct BehindCase {
  const char* name;
  float wallFace, enemyZ;
  int step;                          // the step of the accepted contact
  std::vector<std::string> offered;  // what the hit test was asked about, in order
};
void PrintTo(const BehindCase& c, std::ostream* os) { *os << c.name; }

class BulletBehindTest : public BulletTest, public ::testing::WithParamInterface<BehindCase> {};

// A hostage at z = 4 (its body from 3.6 to 4.4) that the hit test refuses does not stop the
// bullet, whether what lies behind it is far off or within the same sweep.
TEST_P(BulletBehindTest, AUnitTheHitTestRefusesIsFlownThroughToWhatLiesBehind) {
  const BehindCase& c = GetParam();
  Load(c.wallFace, c.enemyZ, 4);
  std::vector<std::string> offered;
  const auto shot = Fire({0, 1, 0.5f}, {0, 0, 1}, [&](GameObject& object, Vector3) {
    offered.push_back(object.Name());
    return object.GetComponentInParent<Enemy>() != nullptr;
  });
  EXPECT_EQ(StepsUntilContact(shot), c.step);
  EXPECT_EQ(offered, c.offered);
  ASSERT_EQ(ImpactsInUse().size(), 1u);
  const bool onEnemy = c.offered.back() == "Target";
  EXPECT_EQ(ImpactsInUse()[0]->ActiveSelf(), !onEnemy);  // shown at once only on scenery
  EXPECT_EQ(ImpactsInUse()[0]->Parent() == engine.Find("Target/Rig/Hips/Spine/Chest"), onEnemy);
}

INSTANTIATE_TEST_SUITE_P(
    Behind, BulletBehindTest,
    ::testing::Values(BehindCase{"WallFarBehind", 9.25f, 100, 8, {"Hostage"}},
                      BehindCase{"WallRightBehind", 4.4f, 100, 3, {"Hostage"}},
                      BehindCase{"EnemyRightBehind", 30, 4.8f, 3, {"Hostage", "Target"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The enemy's death may come long after the bullet is gone; it still shows the effect, and a
// death raised again hands the effect back only once.
TEST_F(BulletTest, TheEffectOutlivesItsBulletAndReturnsToThePoolOnce) {
  Load(50, 5);
  const auto shot = Fire({0, 1, 0}, {0, 0, 1}, [](GameObject&, Vector3) { return true; });
  ASSERT_GT(StepsUntilContact(shot), 0);
  Frames(70);
  ASSERT_FALSE(shot);
  ASSERT_EQ(ImpactsInUse().size(), 1u);
  GameObject& impact = *ImpactsInUse()[0];
  EXPECT_FALSE(impact.ActiveSelf());
  Target().Die();
  EXPECT_TRUE(impact.ActiveSelf());
  Frames(10);
  Target().Die();
  Frames(150);
  EXPECT_FALSE(impact.ActiveSelf());
  EXPECT_EQ(std::count(PoolList().begin(), PoolList().end(), Handle<GameObject>(impact)), 1);
  EXPECT_TRUE(ImpactsInUse().empty());
}

// The death listener a bullet leaves replaces the one an earlier bullet left, and no other:
// listeners that other owners added to the enemy keep being called.
TEST_F(BulletTest, AHitReplacesAnEarlierShotsDeathListenerAndKeepsTheEnemysOthers) {
  Load(50, 5);
  int deaths = 0;
  Target().DieAction.Add(engine.CreateObject("Watcher"), [&] { ++deaths; });
  auto accept = [](GameObject&, Vector3) { return true; };
  ASSERT_GT(StepsUntilContact(Fire({0, 1, 0}, {0, 0, 1}, accept)), 0);
  ASSERT_GT(StepsUntilContact(Fire({0, 1, 0}, {0, 0, 1}, accept)), 0);
  ASSERT_EQ(ImpactsInUse().size(), 2u);
  EXPECT_EQ(Target().DieAction.ListenerCount(), 2);  // the watcher's and the second shot's

  Target().Die();
  EXPECT_EQ(deaths, 1);
  int shown = 0;
  for (GameObject* impact : ImpactsInUse()) shown += impact->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);  // the second shot's effect; the first one's listener was replaced
}

// The hit test belongs to the shooter: once the shooter is gone the bullet asks nobody and
// takes no unit, flying on to the wall behind it.
TEST_F(BulletTest, AShotWhoseShooterIsGoneTakesNoUnit) {
  Load(11.5f, 5);
  int tests = 0;
  const auto shot = Fire({0, 1, 0}, {0, 0, 1}, [&](GameObject&, Vector3) {
    ++tests;
    return true;
  });
  engine.DestroyImmediate(*shooter);
  EXPECT_GT(StepsUntilContact(shot), 0);
  EXPECT_EQ(tests, 0);
  EXPECT_GT(shot->GetTransform().Position().z, 10);  // at the wall, through the enemy
  EXPECT_EQ(Target().DieAction.ListenerCount(), 0);
}

}  // namespace
}  // namespace rs::test
