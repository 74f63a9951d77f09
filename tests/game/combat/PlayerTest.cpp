#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/flow/MainScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "tests/game/GameScenes.h"

namespace rs::test {
namespace {

constexpr float kDt = 1.0f / 64;
const std::string kStage = "MainScene/World/Stage/";

json Ref(const std::string& unit) { return {{"ref", kStage + unit}}; }
json Sets(const std::vector<std::string>& units) {
  json sets = json::array();
  for (const auto& u : units) sets.push_back({{"Progress", 0}, {"Unit", Ref(u)}});
  return sets;
}

/// Rotation between two rotations, in degrees (good to about 0.05 in single precision).
float DegreesBetween(Quaternion a, Quaternion b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

/// The player's path: P1 two units ahead with `p1` fields, P2 two further, a quarter second
/// each. The stage has an enemy the path may list, one it never lists, a hostage and a small
/// backdrop straight ahead of the camera. Enemies here never get round to attacking.
class PlayerTest : public ::testing::Test {
 protected:
  void Load(const json& p1 = json::object(), const json& p2 = json::object()) {
    PrepareStage();
    json p1Fields = {{"moveTime", 0.25}};
    p1Fields.update(p1);
    json p2Fields = {{"moveTime", 0.25}};
    p2Fields.update(p2);
    const json calm = {{"startAttackDelay", 1000}};
    LoadScene(
        engine,
        GameJson(
            {PointJson("P1", {0, 0, 2}, p1Fields), PointJson("P2", {0, 0, 4}, p2Fields)},
            {EnemyJson("Listed", {3, 0, 12}, calm), EnemyJson("Unlisted", {-3, 0, 12}, calm),
             HostageJson("Keeper", {1.5f, 0, 12}), BoxJson("Backdrop", {0, 1.6f, 20}, {8, 8, 1})}));
    Frames(2);  // the controller's first reset
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      InputState::BeginFrame();
      engine.Step(kDt);
    }
  }
  void Press(Vector2 at) {
    InputState::BeginFrame();
    InputState::PointerDown(at);
    engine.Step(kDt);
    InputState::BeginFrame();
    InputState::PointerUp(at);
    engine.Step(kDt);
  }
  Player& GetPlayer() { return *MainScene::GetWorld()->GetPlayer(); }
  GameObject& Object(const std::string& path) { return *engine.Find(path); }
  Enemy& GetEnemy(const std::string& name) { return *Object(kStage + name).GetComponent<Enemy>(); }
  Transform& Hands() { return Object("MainScene/World/Player/Head/Hands").GetTransform(); }
  Vector3 ShootPoint(const char* side) {
    return Object(std::string("MainScene/World/Player/Head/Hands/ShootPoint") + side)
        .GetTransform()
        .Position();
  }
  std::vector<GameObject*> Bullets() {
    std::vector<GameObject*> bullets;
    for (auto& root : engine.Roots())
      if (root->Name() == "Bullet(Clone)") bullets.push_back(root.get());
    return bullets;
  }
  /// Fires at `target` and returns the new bullet as it was placed.
  GameObject& Shoot(Vector3 target) {
    const size_t before = Bullets().size();
    GetPlayer().Shoot(target);
    const auto bullets = Bullets();
    EXPECT_EQ(bullets.size(), before + 1);
    return *bullets.back();
  }

  Engine engine;
};

struct HoldCase {
  const char* name;
  std::vector<std::string> listed;
  bool held;
};
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class PlayerHoldTest : public PlayerTest, public ::testing::WithParamInterface<HoldCase> {};

// The ride waits at P1 exactly while a unit listed there is alive; hostages never count.
TEST_P(PlayerHoldTest, WaitsAtAPointOnlyWhileAListedEnemyLives) {
  Load({{"activateSets", Sets(GetParam().listed)}});
  int finishes = 0;
  GetPlayer().FinishAction.Add([&] { ++finishes; });
  MainScene::GetWorld()->StartGame();
  Frames(80);
  EXPECT_EQ(finishes, GetParam().held ? 0 : 1);
  if (!GetParam().held) return;
  EXPECT_TRUE(GetPlayer().AtSegmentEnd());
  Enemy& enemy = GetEnemy("Listed");
  ASSERT_TRUE(enemy.Hit(Vector3(0, 0, 1)));
  int frames = 0;
  while (enemy.IsAlive() && frames < 20) {
    EXPECT_TRUE(GetPlayer().AtSegmentEnd()) << "left while the enemy was dying";
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames * kDt, 0.1f, 2 * kDt);  // the death routine's knock-back
  Frames(1);
  EXPECT_FALSE(GetPlayer().AtSegmentEnd());  // on its way to P2
  Frames(40);
  EXPECT_EQ(finishes, 1);
}

INSTANTIATE_TEST_SUITE_P(Lists, PlayerHoldTest,
                         ::testing::Values(HoldCase{"Empty", {}, false},
                                           HoldCase{"HostageOnly", {"Keeper"}, false},
                                           HoldCase{"EnemyAndHostage", {"Keeper", "Listed"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, RunAndIdleSwitchTheRunBoolAndOtherStatesChangeNothing) {
  auto anim = [](const char* type, float progress) {
    return json{{"Progress", progress}, {"AnimationType", type}};
  };
  Load({{"animationSets", {anim("Run", 0)}}},
       {{"animationSets",
         {anim("Attack", 0), anim("Rolling", 0), anim("Death", 0), anim("Idle", 1)}}});
  TraceLog trace;
  MainScene::GetWorld()->StartGame();
  Frames(60);
  std::vector<std::string> changes;
  for (const json& e : trace.events)
    if (e["ev"] == "anim" && e["object"] == "Player")
      changes.push_back(e["param"].get<std::string>() + "=" + (e["value"] ? "1" : "0"));
  EXPECT_EQ(changes, (std::vector<std::string>{"Run=1", "Run=0"}));
}

TEST_F(PlayerTest, FinishesOncePerRideEvenAfterDying) {
  Load();
  int finishes = 0, deaths = 0;
  GetPlayer().FinishAction.Add([&] { ++finishes; });
  GetPlayer().DieAction.Add([&] { ++deaths; });
  MainScene::GetWorld()->StartGame();
  Frames(10);
  GetPlayer().Die();
  EXPECT_FALSE(GetPlayer().IsAlive());
  Frames(60);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(finishes, 1);
  MainScene::GetWorld()->StartGame();
  Frames(60);
  EXPECT_EQ(finishes, 2);
  EXPECT_TRUE(GetPlayer().IsAlive());
}

TEST_F(PlayerTest, ShotsAlternateHandsAndEveryResetStartsFromTheLeft) {
  Load();
  const Vector3 target(0, 1.6f, 19.5f);
  TraceLog trace;
  std::vector<Vector3> starts;
  for (int i = 0; i < 3; ++i) {
    GameObject& bullet = Shoot(target);
    EXPECT_EQ(bullet.Parent(), nullptr);
    EXPECT_TRUE(bullet.ActiveSelf());
    starts.push_back(bullet.GetTransform().Position());
    const Bullet& b = *bullet.GetComponent<Bullet>();
    EXPECT_EQ(b.Direction, target - starts.back());  // to the target, not normalised
    EXPECT_TRUE(static_cast<bool>(b.HitUnitAction));
  }
  EXPECT_EQ(starts,
            (std::vector<Vector3>{ShootPoint("Left"), ShootPoint("Right"), ShootPoint("Left")}));
  // The last shot was from the left; a reset makes the next one the left again.
  MainScene::GetWorld()->Init();
  EXPECT_EQ(Shoot(target).GetTransform().Position(), ShootPoint("Left"));
  std::vector<std::string> triggers;
  for (const json& e : trace.events)
    if (e["ev"] == "anim" && e["object"] == "Player") triggers.push_back(e["param"]);
  EXPECT_EQ(triggers, (std::vector<std::string>{"LeftHand", "RightHand", "LeftHand", "LeftHand"}));
}

struct AimCase {
  const char* name;
  Vector3 offset;  // target minus the hands' position
  float pitch;     // degrees about the hands' X axis
};
void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class PlayerAimTest : public PlayerTest, public ::testing::WithParamInterface<AimCase> {};

// Pitch = max(-atan2(dy, |dz|) - 30, -10): never yaw or roll, behind counts as in front.
TEST_P(PlayerAimTest, HandsPitchTowardTheTargetWithinTheirRange) {
  Load();
  Shoot(Hands().Position() + GetParam().offset);
  EXPECT_LT(DegreesBetween(Hands().LocalRotation(), AngleAxis(GetParam().pitch, Vector3(1, 0, 0))),
            0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, PlayerAimTest,
    ::testing::Values(AimCase{"Level", {0, 0, 10}, -10}, AimCase{"Above", {0, 5, 5}, -10},
                      AimCase{"AtTheHands", {0, 0, 0}, -10},
                      AimCase{"TenBelow", {0, -1.7632698f, 10}, -10},
                      AimCase{"FortyFiveBelow", {0, -4, 4}, 15},
                      AimCase{"SixtyBelow", {0, -10 * std::sqrt(3.0f), 10}, 30},
                      AimCase{"BelowToTheSideBehind", {7, -4, -4}, 15},
                      AimCase{"StraightDown", {0, -6, 0}, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, HandsReturnHalfASecondAfterTheLastShotNotTheFirst) {
  Load();
  const Vector3 below = Hands().Position() + Vector3(0, -4, 4);  // a 15 degree pitch
  const Quaternion tilted = AngleAxis(15, Vector3(1, 0, 0));
  Shoot(below);
  Frames(19);  // 0.3 s
  Shoot(below);
  Frames(29);  // 0.45 s after the second shot: the first shot's return would be under way
  EXPECT_LT(DegreesBetween(Hands().LocalRotation(), tilted), 0.1f);
  Frames(35);  // half-way through the one-second return
  const float left = DegreesBetween(Hands().LocalRotation(), Quaternion(1, 0, 0, 0));
  EXPECT_GT(left, 4.0f);
  EXPECT_LT(left, 11.0f);
  Frames(36);
  EXPECT_EQ(Hands().LocalRotation(), Quaternion(1, 0, 0, 0));
}

TEST_F(PlayerTest, APressShootsAtWhatItsRayHitsAndAMissChangesNothing) {
  Load();
  Object("MainScene/MainUI/TitleScreen").SetActive(false);  // presses reach the camera only
  Press({540, 960});  // straight ahead: the backdrop's face at z = 19.5
  auto bullets = Bullets();
  ASSERT_EQ(bullets.size(), 1u);
  const Bullet& b = *bullets[0]->GetComponent<Bullet>();
  EXPECT_NEAR(b.Direction.z + ShootPoint("Left").z, 19.5f, 1e-3f);
  EXPECT_NEAR(b.Direction.y + ShootPoint("Left").y, 1.6f, 1e-3f);
  const Quaternion aimed = Hands().LocalRotation();

  Press({0, 1919});  // up and to the left: nothing there
  EXPECT_EQ(Bullets().size(), 1u);
  EXPECT_EQ(Hands().LocalRotation(), aimed);
  EXPECT_EQ(Shoot({0, 1.6f, 19.5f}).GetTransform().Position(), ShootPoint("Right"));
}

TEST_F(PlayerTest, HitsCountOnceAndOnlyOnEnemiesListedOnTheCurrentPoint) {
  Load({{"activateSets", Sets({"Listed", "Keeper"})}});
  std::vector<std::string> lines;
  const int sink = Log::AddSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
  Player& player = GetPlayer();
  const Vector3 dir(0, 0, 1);
  GameObject& listed = Object(kStage + "Listed");
  EXPECT_FALSE(player.HitUnit(listed, dir));  // no segment has started
  MainScene::GetWorld()->StartGame();
  Frames(1);
  EXPECT_FALSE(player.HitUnit(Object(kStage + "Unlisted"), dir));
  EXPECT_FALSE(player.HitUnit(Object(kStage + "Keeper"), dir));
  EXPECT_FALSE(player.HitUnit(Object(kStage + "Backdrop"), dir));
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(player.HitUnit(Object(kStage + "Listed/Rig/Hips/Spine/Chest"), dir));  // a body part
  EXPECT_FALSE(player.HitUnit(listed, dir));                                         // already hit
  Log::RemoveSink(sink);
  EXPECT_EQ(lines, (std::vector<std::string>{"hit!!!!!!", "hit!!!!!!"}));
  EXPECT_TRUE(GetEnemy("Listed").IsHit());
  EXPECT_FALSE(GetEnemy("Unlisted").IsHit());
}

// A bullet in flight holds its shooter's hit test by handle: a player destroyed meanwhile is
// never called into (a freed player would be touched here), and the shot takes no enemy.
TEST_F(PlayerTest, AShotInFlightOutlivingItsPlayerHitsNothing) {
  Load({{"activateSets", Sets({"Listed"})}, {"moveTime", 5}});  // riding toward P1 throughout
  MainScene::GetWorld()->StartGame();
  Frames(1);
  Enemy& enemy = GetEnemy("Listed");
  const Vector3 chest = enemy.GetTransform().Position() + Vector3(0, 1.2f, 0);
  Shoot(chest);
  Frames(20);
  ASSERT_TRUE(enemy.IsHit());  // the same shot with its player alive
  enemy.Init();

  Shoot(chest);
  engine.DestroyImmediate(Object("MainScene/World/Player"));
  Frames(20);
  EXPECT_FALSE(enemy.IsHit());
}

}  // namespace
}  // namespace rs::test
