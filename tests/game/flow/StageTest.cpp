/*
 * Checks that a stage can be put back to its start, that an object which strays returns to where
 * it began, and that the game moves correctly between title, run and end screens. The stage tests
 * build a small scene, disturb it, reset it with Stage::Init and compare text digests from before
 * and after. The flow tests step a whole game with scripted presses and read the outcome from the
 * screens' active flags, the world and the trace. Frame counts matter there: the controller's
 * first reset comes in the second frame, so the tests step two frames before they press.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "game/combat/CollisionDetector.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/flow/MainScene.h"
#include "game/flow/ResetPosition.h"
#include "game/flow/Stage.h"
#include "platform/core/Engine.h"
#include "platform/input/InputState.h"
#include "tests/game/GameScenes.h"
#include "tests/support/Fields.h"

namespace rs::test {
namespace {

// Exact in binary, so 64 steps make exactly one second. The 80 frames some flow tests wait are
// 1.25 s, enough to outlast the player's one-second ride.
constexpr float kDt = 1.0f / 64;

json Pose(Vector3 position, Vector3 euler = {0, 0, 0}) {
  return {{"position", {position.x, position.y, position.z}},
          {"rotation", {euler.x, euler.y, euler.z}}};
}

/// Positions, rotations, active flags and life of everything below `root`, one line each.
std::string Digest(const GameObject& root) {
  // The flag asks for switched-off objects as well, so a part that was wrongly switched on or off
  // changes its line instead of dropping out.
  std::vector<Transform*> all;
  root.GetComponentsInChildren(all, true);
  std::string digest;
  for (const Transform* t : all) {
    // Poses are taken in world space: moving or scaling a parent also changes the lines of its
    // children. Scale itself is not written, so a test that cares about it has to check it
    // separately.
    const Vector3 p = t->Position();
    const Quaternion q = t->Rotation();
    char line[256];
    // Four decimals hide the tiny rounding errors left by setting a pose again, so digests can be
    // compared as plain strings.
    std::snprintf(line, sizeof line, "%s %.4f %.4f %.4f %.4f %.4f %.4f %.4f %d",
                  t->GetGameObject().Path().c_str(), p.x, p.y, p.z, q.w, q.x, q.y, q.z,
                  t->GetGameObject().ActiveInHierarchy());
    digest += line;
    if (const auto* unit = t->GetGameObject().GetComponent<Unit>())
      digest += unit->IsAlive() ? " alive" : " dead";
    digest += '\n';
  }
  return digest;
}

// ----- The stage's reset -----

/// A stage on its own: an obstacle group (a crate with a lid, a barrel, a crate switched off at
/// creation), a cart to move things onto, an enemy, a hostage and an enemy switched off.
class StageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    json crateA = {{"name", "CrateA"},
                   {"transform", Pose({1, 0, 2}, {0, 30, 0})},
                   {"children", json::array({{{"name", "Lid"}, {"transform", Pose({0, 1, 0})}}})}};
    json obstacles = {
        {"name", "Obstacles"},
        {"transform", Pose({0, 0, 10})},
        {"children",
         {crateA,
          {{"name", "Barrel"}, {"transform", Pose({-2, 0, 0})}},
          {{"name", "CrateOff"}, {"active", false}, {"transform", Pose({3, 0, 0})}}}}};
    // Inactive from creation on, so it shows what the reset does with a unit it should pass over:
    // it must stay switched off and not come alive.
    json reserve = EnemyJson("Reserve", {5, 0, 5});
    reserve["active"] = false;
    LoadScene(engine,
              {{"objects",
                {{{"name", "Stage"},
                  {"components",
                   {{{"type", "Stage"}, {"obstacleParents", {{{"ref", "Stage/Obstacles"}}}}}}},
                  {"children",
                   {obstacles, EnemyJson("Enemy", {2, 0, 8}), HostageJson("Hostage", {-1, 0, 8}),
                    reserve}}},
                 {{"name", "Cart"}, {"transform", Pose({20, 0, 0}, {0, 90, 0})}}}}});
    engine.Step(kDt);  // the enemy takes its path
    stage = engine.Find("Stage")->GetComponent<Stage>();
    // One reset runs before any test body, so a digest taken at the start of a test shows a stage
    // that was already reset, which a later Init must reproduce exactly.
    stage->Init();
  }
  // The path must exist, since the result of Find is used unchecked. Switched-off objects are
  // found too, which the tests need for CrateOff and for the barrel.
  Transform& T(const std::string& path) { return engine.Find(path)->GetTransform(); }

  Engine engine;
  Stage* stage = nullptr;
};

TEST_F(StageTest, ObstaclesGetTheirRecordedLocalPosesBackAndNothingElse) {
  const std::string start = Digest(*engine.Find("Stage/Obstacles"));
  // The group itself is moved as well as its children. As the digest holds world positions, the
  // final comparison succeeds only if the reset also restores the group's own pose.
  T("Stage/Obstacles").SetPosition({4, 4, 4});
  T("Stage/Obstacles/CrateA").SetLocalEulerAngles({10, 0, 70});
  T("Stage/Obstacles/CrateA").SetLocalScale({2, 2, 2});
  T("Stage/Obstacles/CrateA/Lid").SetLocalPosition({0, 5, 1});
  // The barrel was active when the stage recorded its obstacles and is switched off only now, so
  // its pose still comes back. CrateOff was inactive at that time and keeps whatever pose it is
  // given.
  engine.Find("Stage/Obstacles/Barrel")->SetActive(false);
  T("Stage/Obstacles/Barrel").SetLocalPosition({9, 9, 9});
  T("Stage/Obstacles/CrateOff").SetLocalPosition({7, 7, 7});
  stage->Init();
  stage->Init();                                                      // twice is the same as once
  EXPECT_FALSE(engine.Find("Stage/Obstacles/Barrel")->ActiveSelf());  // active flags stay
  engine.Find("Stage/Obstacles/Barrel")->SetActive(true);
  EXPECT_EQ(T("Stage/Obstacles/CrateA").LocalScale(), Vector3(2, 2, 2));  // so does scale
  // The scale must be undone by hand before the digest is compared: at scale 2 the lid, one unit
  // above the crate, would sit two units away from it and its line would differ.
  T("Stage/Obstacles/CrateA").SetLocalScale({1, 1, 1});
  EXPECT_EQ(T("Stage/Obstacles/CrateOff").LocalPosition(), Vector3(7, 7, 7));  // never recorded
  T("Stage/Obstacles/CrateOff").SetLocalPosition({3, 0, 0});
  EXPECT_EQ(Digest(*engine.Find("Stage/Obstacles")), start);
}

TEST_F(StageTest, AMovedObstacleIsRestoredRelativeToItsNewParent) {
  Transform& crate = T("Stage/Obstacles/CrateA");
  const Vector3 local = crate.LocalPosition();
  const Quaternion turn = crate.LocalRotation();
  // Passing true keeps the crate's world pose, so its local pose changes under the turned cart.
  // The reset then writes the recorded local pose back without changing the parent, and the crate
  // ends up at that offset from the cart, not at its old place in the world.
  crate.SetParent(&T("Cart"), true);
  stage->Init();
  EXPECT_EQ(crate.Parent(), &T("Cart"));
  EXPECT_LT(Distance(crate.LocalPosition(), local), 1e-5f);
  EXPECT_LT(Distance(crate.Position(), T("Cart").TransformPoint(local)), 1e-4f);
  EXPECT_EQ(crate.LocalRotation(), turn);
}

TEST_F(StageTest, EveryUnitRecordedAtCreationStartsAfresh) {
  Enemy& enemy = *engine.Find("Stage/Enemy")->GetComponent<Enemy>();
  const std::string start = Digest(*engine.Find("Stage"));
  enemy.Play();
  engine.Step(kDt);
  // The hit has to be accepted, or the enemy would still be alive below and the reset would have
  // nothing to undo.
  ASSERT_TRUE(enemy.Hit(Vector3(1, 0, 0)));
  // Two flags are turned the wrong way round, one on and one off. The digest at the end matches
  // only if the reset puts both back.
  engine.Find("Stage/Enemy/WallDetector")->SetActive(true);
  engine.Find("Stage/Hostage")->SetActive(false);
  for (int i = 0; i < 20; ++i) engine.Step(kDt);
  ASSERT_FALSE(enemy.IsAlive());
  stage->Init();
  // Asked separately because the digest records life but not whether a unit was hit.
  EXPECT_FALSE(enemy.IsHit());
  EXPECT_EQ(Digest(*engine.Find("Stage")), start);  // the reserve enemy is still switched off
  EXPECT_FALSE(engine.Find("Stage/Reserve")->GetComponent<Enemy>()->IsAlive());
}

TEST(StagePath, IsTheDirectChildNamedPlayerPath) {
  Engine engine;
  // Builds a stage whose path hangs directly below it or, if a parent name is given, one level
  // deeper. Stage is added last, so the path already exists whenever the component looks for it.
  auto make = [&](const std::string& stageName, const std::string& parent,
                  const std::string& pathName) {
    GameObject& root = engine.CreateObject(stageName);
    Transform* at = &root.GetTransform();
    if (!parent.empty()) at = &engine.CreateObject(parent, at).GetTransform();
    engine.CreateObject(pathName, at).AddComponent<UnitPath>();
    return root.AddComponent<Stage>().Path();
  };
  EXPECT_NE(make("Direct", "", "PlayerPath"), nullptr);
  // A grandchild does not count, and in the next case the name must match in upper and lower case.
  EXPECT_EQ(make("Nested", "Group", "PlayerPath"), nullptr);
  EXPECT_EQ(make("Misnamed", "", "playerPath"), nullptr);
}

struct ResetCase {
  const char* name;
  float distanceToReset;
  Vector3 moveBy;
  bool putBack;
};
// Lets GoogleTest print the case's name in failure messages instead of the raw bytes of the
// struct.
void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

class ResetPositionTest : public ::testing::TestWithParam<ResetCase> {};

TEST_P(ResetPositionTest, PutsTheObjectBackOnceItStraysThatFar) {
  Engine engine;
  GameObject& barrel = engine.CreateObject("Barrel");
  barrel.GetTransform().SetPosition({1, 2, 3});
  SetFields(barrel.AddComponent<ResetPosition>(),
            {{"distanceToReset", GetParam().distanceToReset}});
  engine.Step(kDt);  // takes its start position
  barrel.GetTransform().SetPosition(Vector3(1, 2, 3) + GetParam().moveBy);
  // The turn is made in every case and must survive in every case: the component restores position
  // only.
  barrel.GetTransform().SetEulerAngles({0, 45, 0});
  engine.Step(kDt);
  EXPECT_EQ(barrel.GetTransform().Position(),
            GetParam().putBack ? Vector3(1, 2, 3) : Vector3(1, 2, 3) + GetParam().moveBy);
  EXPECT_LT(Distance(barrel.GetTransform().EulerAngles(), Vector3(0, 45, 0)), 1e-3f);
}

// Near moves by the length of (0, 3, 3.9), about 4.92, and stays; (0, 3, 4) is exactly 5 long and
// goes back, so the limit itself counts as too far. With a limit of -1, a move of 0.5 must still
// be undone. Comparing squares would fail there, as 0.25 is less than 1.
INSTANTIATE_TEST_SUITE_P(Distances, ResetPositionTest,
                         ::testing::Values(ResetCase{"Near", 5, {0, 3, 3.9f}, false},
                                           ResetCase{"ExactlyAtTheDistance", 5, {0, 3, 4}, true},
                                           ResetCase{"Beyond", 5, {0, 0, 8}, true},
                                           ResetCase{"ZeroHoldsItInPlace", 0, {0.01f, 0, 0}, true},
                                           ResetCase{
                                               "NegativeHoldsItInPlace", -1, {0, 0, 0.5f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ----- The scene controller's flow -----

/// A whole game: the player's path ends two units ahead after a second; an enemy on the
/// stage, a backdrop straight ahead of the camera.
class SceneFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareStage();
    LoadScene(
        engine,
        GameJson(
            json::array({PointJson("P1", {0, 0, 2}, {{"moveTime", 1}})}),
            json::array({EnemyJson("Enemy", {2, 0, 12}, {},
                                   json::array({PointJson("End", {0, 0, -2}, {{"moveTime", 1}})})),
                         BoxJson("Backdrop", {0, 1.6f, 20}, {8, 8, 1})})));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      InputState::BeginFrame();
      engine.Step(kDt);
    }
  }
  // Takes two frames, one with the pointer down and one with it up, so time moves on by 1/32 s
  // with each press.
  void Press(Vector2 at = {540, 960}) {
    InputState::BeginFrame();
    InputState::PointerDown(at);
    engine.Step(kDt);
    InputState::BeginFrame();
    InputState::PointerUp(at);
    engine.Step(kDt);
  }
  bool Shown(const char* screen) {
    return engine.Find(std::string("MainScene/MainUI/") + screen)->ActiveSelf();
  }
  Player& GetPlayer() { return *MainScene::GetWorld()->GetPlayer(); }
  // Counts the bullets that exist now, by exact name and at the top level of the scene; the
  // trace's "shot" entries count those fired so far.
  int Bullets() {
    int n = 0;
    for (auto& root : engine.Roots()) n += root->Name() == "Bullet(Clone)";
    return n;
  }

  Engine engine;
  // Built with the fixture, before SetUp loads the scene, so events from the very first frame are
  // in it.
  TraceLog trace;
};

TEST_F(SceneFlowTest, TheFirstResetComesOneFrameAfterStartUp) {
  // The player is moved and a wrong screen shown before any frame has run. Both must survive the
  // first frame and be corrected in the second, which pins down when the reset happens.
  GetPlayer().GetTransform().SetPosition({5, 0, 5});
  engine.Find("MainScene/MainUI/WinScreen")->SetActive(true);
  Frames(1);
  EXPECT_EQ(GetPlayer().GetTransform().Position(), Vector3(5, 0, 5));
  EXPECT_TRUE(Shown("WinScreen"));
  EXPECT_FALSE(GetPlayer().IsAlive());
  Frames(1);
  EXPECT_EQ(GetPlayer().GetTransform().Position(), Vector3(0, 0, 0));
  EXPECT_TRUE(GetPlayer().IsAlive());
  EXPECT_FALSE(Shown("WinScreen"));
  EXPECT_TRUE(Shown("TitleScreen"));
  EXPECT_EQ(trace.Frames("screen", {{"name", "TitleScreen"}, {"shown", true}}),
            std::vector<int>{2});
}

TEST_F(SceneFlowTest, APressOnTheTitleStartsTheRunAndFiresTheFirstShot) {
  Frames(2);
  Press();
  EXPECT_FALSE(Shown("TitleScreen"));
  EXPECT_EQ(trace.Count("activate", {{"unit", "Player"}}), 1);
  EXPECT_EQ(trace.Count("shot"), 1);
  EXPECT_EQ(MainScene::GetWorld()->Tally().Counts().shots, 1);  // the run's first
  EXPECT_EQ(Bullets(), 1);
  // The ride lasts 64 frames, so it is over by now and the finish must have been reported once.
  Frames(80);
  EXPECT_EQ(trace.Count("finish"), 1);
  EXPECT_TRUE(Shown("WinScreen"));
}

// Losing stops nothing: the ride and the shooting go on. But the first end stands: the finish
// shows no win screen, a further death shows no screen, and the run's counts keep the shots
// fired while it was on. The play screen stays hidden.
TEST_F(SceneFlowTest, ALostRunRidesOnAndItsLossStands) {
  Frames(2);
  Press();
  GetPlayer().Die();
  EXPECT_TRUE(Shown("LoseScreen"));
  EXPECT_FALSE(Shown("PlayScreen"));
  EXPECT_EQ(trace.Count("shot"), 1);
  Press();
  EXPECT_EQ(trace.Count("shot"), 2);
  Frames(80);
  EXPECT_EQ(trace.Count("finish"), 1);
  EXPECT_FALSE(Shown("WinScreen"));
  EXPECT_TRUE(Shown("LoseScreen"));
  Press();
  EXPECT_EQ(trace.Count("shot"), 3);
  GetPlayer().Die();
  EXPECT_EQ(trace.Count("player_die"), 2);
  EXPECT_EQ(trace.Count("screen", {{"name", "LoseScreen"}, {"shown", true}}), 1);
  EXPECT_EQ(trace.Count("screen", {{"name", "WinScreen"}, {"shown", true}}), 0);
  EXPECT_EQ(trace.Count("screen", {{"name", "PlayScreen"}, {"shown", true}}), 0);
  EXPECT_FALSE(Shown("PlayScreen"));
  // Three shots were fired, but two of them came after the loss, so the tally stays at one.
  EXPECT_EQ(MainScene::GetWorld()->Tally().Counts().shots, 1);
}

class NextTest : public SceneFlowTest, public ::testing::WithParamInterface<const char*> {};

// From either end screen "Next" gives exactly the start-up reset of the world, then the title.
TEST_P(NextTest, NextRestoresTheStartUpState) {
  Frames(2);
  const std::string startUp = Digest(*engine.Find("MainScene/World"));
  Press({0, 1919});  // starts the run; its ray hits nothing, so the hands stay at rest
  // Played directly, so that the enemy leaves its start and the reset has more than the player to
  // restore.
  engine.Find("MainScene/World/Stage/Enemy")->GetComponent<Enemy>()->Play();
  Frames(30);
  // Thirty frames are less than half of the ride. To win, the test waits 60 more, past the 64 the
  // ride needs; to lose, the player dies on the way.
  if (std::string(GetParam()) == "WinScreen")
    Frames(60);
  else
    GetPlayer().Die();
  ASSERT_TRUE(Shown(GetParam()));
  // Guards the comparison below: if the run had changed nothing in the world, equal digests after
  // "Next" would prove nothing.
  ASSERT_NE(Digest(*engine.Find("MainScene/World")), startUp);
  engine.Find(std::string("MainScene/MainUI/") + GetParam())
      ->GetComponent<EndScreen>()
      ->NextButtonAction.Invoke();
  EXPECT_EQ(Digest(*engine.Find("MainScene/World")), startUp);
  EXPECT_TRUE(Shown("TitleScreen"));
  EXPECT_FALSE(Shown("WinScreen"));
  EXPECT_FALSE(Shown("LoseScreen"));
  EXPECT_FALSE(Shown("PlayScreen"));  // hidden by the run's end and never shown again
}

INSTANTIATE_TEST_SUITE_P(EndScreens, NextTest, ::testing::Values("WinScreen", "LoseScreen"));

TEST_F(SceneFlowTest, ASecondControllerSwitchesItselfOff) {
  // Created while the first controller is in place. The newcomer must switch off as soon as it is
  // added, before any frame, and the first one must still bring up the title in the second frame.
  GameObject& second = engine.CreateObject("Controller2");
  second.AddComponent<MainScene>();
  EXPECT_FALSE(second.ActiveSelf());
  EXPECT_EQ(MainScene::Instance(), engine.Find("MainScene")->GetComponent<MainScene>());
  Frames(2);
  EXPECT_TRUE(Shown("TitleScreen"));
}

}  // namespace
}  // namespace rs::test
