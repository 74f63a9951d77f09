#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/combat/CollisionDetector.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/flow/MainScene.h"
#include "platform/core/Engine.h"
#include "platform/render/Animator.h"
#include "tests/game/GameScenes.h"

namespace rs::test {
namespace {

constexpr float kDt = 1.0f / 64;
constexpr int kFramesPerSecond = 64;
const std::string kStage = "MainScene/World/Stage/";

/// A whole game whose stage holds `units`; the player stands at the start of its path and is
/// never played, so only the enemies act and no run is on to be lost.
class EnemyTest : public ::testing::Test {
 protected:
  void Load(const json& units) {
    LoadScene(engine,
              GameJson(json::array({PointJson("P1", {0, 0, 1}, {{"moveTime", 1}})}), units));
    Frames(2);  // the controller's first reset: every unit at its start, alive
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
  int Frame() const { return static_cast<int>(engine.Time().FrameCount()); }
  template <class T = Enemy>
  T& Unit(const std::string& name) {
    return *engine.Find(kStage + name)->GetComponent<T>();
  }
  static bool TriggerSet(const Component& unit, const char* trigger) {
    return unit.GetGameObject().GetComponent<Animator>()->IsTriggerSet(trigger);
  }

  Engine engine;
  TraceLog trace;
};

/// An enemy that walks a quarter second (16 frames) to the end of its path, then attacks.
json Attacker(float startAttackDelay) {
  return EnemyJson("Attacker", {2, 0, 10},
                   {{"startAttackDelay", startAttackDelay}, {"attackInterval", 1}},
                   json::array({PointJson("End", {0, 0, -1}, {{"moveTime", 0.25}})}));
}

class EnemyAttackTest : public EnemyTest, public ::testing::WithParamInterface<float> {};

// "Attack" at the end of the path (after the start delay), then every attackInterval; each
// kills the player half a second later, also when it is dead already.
TEST_P(EnemyAttackTest, EachAttackKillsThePlayerHalfASecondLater) {
  Load(json::array({Attacker(GetParam())}));
  Unit("Attacker").Play();
  const int firstAttack = Frame() + 16 + static_cast<int>(GetParam() * kFramesPerSecond);
  Frames(firstAttack - Frame() + 100);
  const int half = kFramesPerSecond / 2;
  EXPECT_EQ(trace.Frames("anim", {{"object", "Attacker"}, {"param", "Attack"}}),
            (std::vector<int>{firstAttack, firstAttack + kFramesPerSecond}));
  EXPECT_EQ(trace.Frames("player_die"),
            (std::vector<int>{firstAttack + half, firstAttack + kFramesPerSecond + half}));
  EXPECT_FALSE(MainScene::GetWorld()->GetPlayer()->IsAlive());
}

INSTANTIATE_TEST_SUITE_P(StartDelays, EnemyAttackTest, ::testing::Values(0.0f, 0.5f));

TEST_F(EnemyTest, AHitWithinHalfASecondOfTheAttackSavesThePlayer) {
  Load(json::array({Attacker(0)}));
  Enemy& enemy = Unit("Attacker");
  enemy.Play();
  Frames(16 + 28);  // 0.44 s after the attack
  ASSERT_EQ(trace.Count("anim", {{"param", "Attack"}}), 1);
  EXPECT_TRUE(enemy.Hit(Vector3(0, 0, 1)));
  Frames(200);
  EXPECT_EQ(trace.Count("player_die"), 0);
  EXPECT_EQ(trace.Count("anim", {{"param", "Attack"}}), 1);
  EXPECT_FALSE(enemy.IsAlive());
  EXPECT_TRUE(MainScene::GetWorld()->GetPlayer()->IsAlive());
}

// Hit before it was ever activated: it turns to face back along the shot, slides back level
// for a tenth of a second, then dies with "Death". Its later activation starts it afresh.
TEST_F(EnemyTest, AHitKnocksTheEnemyBackLevelAndItDiesATenthOfASecondLater) {
  Load(json::array({Attacker(0)}));
  Enemy& enemy = Unit("Attacker");
  int deaths = 0;
  enemy.DieAction.Add([&] { ++deaths; });
  const Vector3 start = enemy.GetTransform().Position();
  const Vector3 shot(0, -1, 1);  // steeply down: only the level part pushes
  ASSERT_TRUE(enemy.Hit(shot));
  EXPECT_FALSE(enemy.Hit(shot));
  EXPECT_LT(Distance(enemy.GetTransform().Forward(), -Normalized(shot)), 1e-4f);
  const int hitFrame = Frame();
  while (enemy.IsAlive() && Frame() < hitFrame + 20) {
    EXPECT_FALSE(TriggerSet(enemy, "Death"));
    Frames(1);
  }
  EXPECT_NEAR((Frame() - hitFrame) * kDt, 0.1f, 2 * kDt);
  EXPECT_TRUE(TriggerSet(enemy, "Death"));
  EXPECT_EQ(deaths, 1);
  const Vector3 moved = enemy.GetTransform().Position() - start;
  EXPECT_FLOAT_EQ(moved.x, 0);
  EXPECT_FLOAT_EQ(moved.y, 0);
  // 5 * cos 45 units per second, slowing to nothing over the tenth: about 0.18 units.
  EXPECT_GT(moved.z, 0.1f);
  EXPECT_LT(moved.z, 0.3f);

  enemy.Play();  // its activation, as the player's path would do it
  EXPECT_TRUE(enemy.IsAlive());
  EXPECT_FALSE(enemy.IsHit());
  EXPECT_EQ(enemy.GetTransform().Position(), start);
  EXPECT_FALSE(TriggerSet(enemy, "Death"));
  Frames(8);
  EXPECT_NEAR(enemy.GetTransform().Position().z, start.z - 0.5f, 1e-4f);  // half-way along
  EXPECT_TRUE(enemy.Hit(shot));
}

// The actions the trace and the run's counts are kept from: a hit only when accepted, and one
// kill per life (the Die of an enemy dead already raises DieAction alone).
TEST_F(EnemyTest, ItsActionsTellEachActivationAcceptedHitAndDeathOfALivingEnemy) {
  Load(json::array({Attacker(0)}));
  Enemy& enemy = Unit("Attacker");
  std::vector<std::string> heard;
  enemy.ActivateAction.Add([&] { heard.push_back("activate"); });
  enemy.HitAction.Add([&] { heard.push_back("hit"); });
  enemy.DieAction.Add([&] { heard.push_back("die"); });
  enemy.KilledAction.Add([&] { heard.push_back("killed"); });
  const Vector3 shot(0, 0, 1);
  ASSERT_TRUE(enemy.Hit(shot));
  EXPECT_FALSE(enemy.Hit(shot));
  Frames(10);
  enemy.Die();
  enemy.Play();
  EXPECT_EQ(heard, (std::vector<std::string>{"hit", "die", "killed", "die", "activate"}));
}

struct WallCase {
  const char* name;
  const char* wall;
  const char* parent;  // the object the enemy ends up below, from the stage
};
void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class EnemyWallTest : public EnemyTest, public ::testing::WithParamInterface<WallCase> {};

// While hit, the wall detector's first report pins the enemy to what it touched (to the
// parent of an object whose name contains "Wall") and it dies at once, without "Death". Later
// reports change nothing; a reset puts it back at its start but leaves it pinned.
TEST_P(EnemyWallTest, TheFirstWallReportPinsTheEnemyAndKillsItOnce) {
  json group = {
      {"name", "Group"},
      {"transform", {{"position", {0, 0, 11}}}},
      {"children", json::array({BoxJson(GetParam().wall, {0, 1.5f, 0}, {3, 3, 0.4f}, 8)})}};
  Load(json::array({Attacker(0), group}));
  Enemy& enemy = Unit("Attacker");
  enemy.GetTransform().SetPosition({0, 0, 10});
  int deaths = 0;
  enemy.DieAction.Add([&] { ++deaths; });
  ASSERT_TRUE(enemy.Hit(Vector3(0, 0, 1)));  // faces the shot: the detector's box is behind it
  GameObject& detector = *engine.Find(kStage + "Attacker/WallDetector");
  EXPECT_FALSE(detector.ActiveSelf());  // the reset switched it off
  detector.SetActive(true);             // as the death animation does
  Frames(1);
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(enemy.IsAlive());
  const Vector3 pinnedAt = enemy.GetTransform().Position();
  EXPECT_EQ(enemy.GetGameObject().Parent(), engine.Find(kStage + GetParam().parent));
  Frames(20);
  EXPECT_TRUE(detector.GetComponent<CollisionDetector>()->detectPlayer);  // still touching
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(TriggerSet(enemy, "Death"));
  EXPECT_EQ(enemy.GetTransform().Position(), pinnedAt);

  MainScene::GetWorld()->Init();
  EXPECT_TRUE(enemy.IsAlive());
  EXPECT_FALSE(detector.ActiveSelf());
  EXPECT_EQ(enemy.GetGameObject().Parent(), engine.Find(kStage + GetParam().parent));
  EXPECT_EQ(enemy.GetTransform().Position(), Vector3(2, 0, 10));
}

INSTANTIATE_TEST_SUITE_P(Names, EnemyWallTest,
                         ::testing::Values(WallCase{"Wall", "BrickWall", "Group"},
                                           WallCase{"WordInside", "BrickWall2", "Group"},
                                           WallCase{"LowerCase", "brick wall", "Group/brick wall"},
                                           WallCase{"NoWord", "Crate", "Group/Crate"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, AWallReportWhileNotHitChangesNothing) {
  json wall = BoxJson("BrickWall", {2, 1.5f, 9.5f}, {3, 3, 0.4f}, 8);
  Load(json::array({Attacker(1000), wall}));
  Enemy& enemy = Unit("Attacker");
  engine.Find(kStage + "Attacker/WallDetector")->SetActive(true);
  Frames(5);
  EXPECT_TRUE(engine.Find(kStage + "Attacker/WallDetector")
                  ->GetComponent<CollisionDetector>()
                  ->DetectedCollision());
  EXPECT_TRUE(enemy.IsAlive());
  EXPECT_EQ(enemy.GetGameObject().Parent(), engine.Find("MainScene/World/Stage"));
}

// A hostage's activation only plays "Completed": it never moves, never counts as alive, and a
// reset restarts its animator.
TEST_F(EnemyTest, AHostagePlaysCompletedAndNeitherMovesNorLives) {
  Load(json::array({HostageJson("Hostage", {1, 0, 8})}));
  Hostage& hostage = Unit<Hostage>("Hostage");
  hostage.Play();
  Frames(30);
  EXPECT_TRUE(TriggerSet(hostage, "Completed"));
  EXPECT_EQ(hostage.GetTransform().Position(), Vector3(1, 0, 8));
  EXPECT_FALSE(hostage.IsAlive());
  MainScene::GetWorld()->Init();
  EXPECT_FALSE(TriggerSet(hostage, "Completed"));
  EXPECT_TRUE(hostage.GetGameObject().ActiveSelf());
  EXPECT_FALSE(hostage.IsAlive());
}

}  // namespace
}  // namespace rs::test
