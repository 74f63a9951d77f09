/*
 * Plays the default stage in-process at a fixed time step and checks what a run does to the scene,
 * the screens and the trace. The fixture points the static trace sink at a list of parsed JSON
 * events, and the tests step until some event turns up, then judge the run by event counts and by
 * objects looked up by path. Input reaches the game either from an AutoPlayer asked before the
 * step or from a scripted press. Event counts cover the whole test since loading, not one run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/services/GameManager.h"
#include "framework/services/PlayerPrefsManager.h"
#include "framework/services/PublishManager.h"
#include "framework/ui/GoalFlag.h"
#include "framework/ui/LogoScreen.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/flow/AutoPlayer.h"
#include "game/flow/MainScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/device/Screen.h"
#include "platform/input/InputState.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/GameScenes.h"

namespace rs {
namespace {

// Sixty steps make one second, so the loop limits below read as times: 300 frames are 5 s, 1200
// are 20 s and 3000 are 50 s. The limits let a stuck run fail at the check that follows instead of
// looping for good.
constexpr float kDt = 1.0f / 60.0f;

/// The default stage loaded in-process, stepped frame by frame, with its trace collected.
class GameRun : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareStage();
    // Set before the stage loads, so that events traced during loading are collected too.
    Trace::SetSink(
        [this](const std::string& line) { events.push_back(nlohmann::json::parse(line)); });
    LoadStage(engine, StageScene::Default(test::GameAssets()));
  }
  // The sink holds `this`, so it must go before the fixture does. Members are destroyed in reverse
  // order, so `events` is gone before `engine`; a trace line written while the engine is torn down
  // would otherwise land in a dead vector.
  void TearDown() override { Trace::SetSink(nullptr); }

  // Input for a frame goes in between BeginFrame and Step: first the release owed by an earlier
  // Tap, then the autoplayer's own.
  void Frame(bool autoplay = false) {
    InputState::BeginFrame();
    if (pendingRelease) {
      InputState::PointerUp(pressAt);
      pendingRelease = false;
    }
    if (autoplay) autoPlayer.BeforeFrame(engine, true);
    engine.Step(kDt);
  }
  void Frames(int n, bool autoplay = false) {
    for (int i = 0; i < n; ++i) Frame(autoplay);
  }
  /// Steps until the start-up logo has gone and the title takes presses.
  void PastLogo() {
    for (int i = 0; i < 300 && LogoScreen::Active(); ++i) Frame();
    // A failed ASSERT in a helper returns from the helper alone; the calling test carries on.
    ASSERT_FALSE(LogoScreen::Active());
  }
  /// Presses at the screen's centre in the next frame and releases in the one after.
  void Tap() {
    // Tap steps one frame itself but leaves the release to the next Frame call. Two taps in a row
    // need a Frame between them, or the first release is lost.
    pressAt = Vector2(540, 960);
    InputState::BeginFrame();
    InputState::PointerDown(pressAt);
    engine.Step(kDt);
    pendingRelease = true;
  }
  int Count(const std::string& ev) const {
    int n = 0;
    // `e` is const here, and nlohmann's const operator[] requires the key to exist, so a trace
    // line without "ev" must not occur.
    for (auto& e : events) n += e["ev"] == ev;
    return n;
  }
  Player& GetPlayer() { return *MainScene::GetWorld()->GetPlayer(); }
  std::vector<Unit*> StageUnits() {
    std::vector<Unit*> units;
    engine.Find("MainScene/World/Stage")->GetComponentsInChildren(units, true);
    return units;
  }
  /// Poses, flags and screens that a reset must restore, as text for comparison. Units are
  /// listed by name: a reset keeps a pinned enemy on its wall (at its start pose).
  std::string StateDigest() {
    std::string digest;
    auto add = [&digest](const Transform& t) {
      const Vector3 p = t.Position();
      const Vector3 e = t.EulerAngles();
      char line[256];
      // Angles are shifted by 0.005 before wrapping so that noise around a full turn prints alike:
      // 359.998 becomes 360.003, wraps to 0.003 and prints 0.00, the same as 0. Unshifted it would
      // print 360.00 and differ from an equal pose.
      std::snprintf(line, sizeof line, "%s %.4f %.4f %.4f %.2f %.2f %.2f %d\n",
                    t.GetGameObject().Name().c_str(), p.x, p.y, p.z, std::fmod(e.x + 0.005f, 360),
                    std::fmod(e.y + 0.005f, 360), std::fmod(e.z + 0.005f, 360),
                    t.GetGameObject().ActiveInHierarchy());
      digest += line;
    };
    auto units = StageUnits();
    std::sort(units.begin(), units.end(), [](Unit* a, Unit* b) { return a->Name() < b->Name(); });
    for (Unit* u : units) {
      add(u->GetTransform());
      digest += u->IsAlive() ? "alive\n" : "dead\n";
    }
    add(GetPlayer().GetTransform());
    std::vector<Transform*> obstacles;
    engine.Find("MainScene/World/Stage/Obstacles")->GetComponentsInChildren(obstacles, true);
    for (Transform* t : obstacles) add(*t);
    std::vector<Transform*> screens;
    engine.Find("MainScene/MainUI/Canvas")->GetComponentsInChildren(screens, true);
    for (Transform* t : screens) add(*t);
    return digest;
  }

  Engine engine;
  AutoPlayer autoPlayer;
  std::vector<nlohmann::json> events;
  Vector2 pressAt{0, 0};
  bool pendingRelease = false;
};

TEST_F(GameRun, ASecondEngineOnTheSameSceneHasItsOwnControllerAndManagers) {
  Engine preview;
  LoadStage(preview, StageScene::Default(test::GameAssets()));
  preview.Step(kDt);
  Frame();
  auto singletons = [](Engine& e) {
    // Instance() takes no engine, so the scope selects which engine's objects it returns. The
    // vector is built before the scope ends.
    Engine::Scope scope(e);
    return std::vector<const Component*>{MainScene::Instance(), GameManager::Instance(),
                                         PlayerPrefsManager::Instance(),
                                         PublishManager::Instance()};
  };
  const auto game = singletons(engine);
  const auto other = singletons(preview);
  for (size_t i = 0; i < game.size(); ++i) {
    ASSERT_NE(game[i], nullptr) << i;
    ASSERT_NE(other[i], nullptr) << i;
    EXPECT_EQ(&game[i]->GetEngine(), &engine) << i;
    EXPECT_EQ(&other[i]->GetEngine(), &preview) << i;
    EXPECT_TRUE(other[i]->IsActiveAndEnabled()) << i;
  }
}

TEST_F(GameRun, AutoplayWinsWithoutEverHittingAHostage) {
  for (int i = 0; i < 3000 && Count("finish") == 0; ++i) Frame(true);
  EXPECT_EQ(Count("finish"), 1);
  EXPECT_EQ(Count("player_die"), 0);
  // At least, not exactly: an enemy shot down before its activation is revived by it and traces a
  // second "die".
  EXPECT_GE(Count("die"), 9);
  for (auto& e : events) {
    if (e["ev"] == "hit" || e["ev"] == "die") {
      EXPECT_EQ(std::string(e["unit"]).find("Hostage"), std::string::npos) << e.dump();
    }
  }
  for (Unit* u : StageUnits()) {
    if (dynamic_cast<Hostage*>(u)) {
      EXPECT_TRUE(u->GetGameObject().ActiveInHierarchy());
    }
  }
}

TEST_F(GameRun, ARideWithoutShotsIsLost) {
  PastLogo();
  Tap();
  for (int i = 0; i < 1200 && Count("player_die") == 0; ++i) Frame();
  EXPECT_GE(Count("player_die"), 1);
  EXPECT_EQ(Count("finish"), 0);
  EXPECT_TRUE(engine.Find("MainScene/MainUI/Canvas/LoseScreen")->ActiveSelf());
}

TEST_F(GameRun, TheTitleFadesInAndTheLoseScreenSlidesIn) {
  auto alpha = [this](const char* path) {
    return engine.Find(path)->GetComponent<CanvasGroup>()->Alpha();
  };
  const char* caption = "MainScene/MainUI/Canvas/TitleScreen/Title";
  Frames(2);
  EXPECT_LT(alpha(caption), 1);
  PastLogo();
  Frames(60);
  EXPECT_EQ(alpha(caption), 1);
  Tap();
  for (int i = 0; i < 1200 && Count("player_die") == 0; ++i) Frame();
  GameObject& lose = *engine.Find("MainScene/MainUI/Canvas/LoseScreen");
  ASSERT_TRUE(lose.ActiveSelf());
  RectTransform& slide = *RectTransform::Of(lose.GetTransform());
  // The loop stopped in the frame of the death, so the slide is caught at its beginning; half a
  // second later it must rest exactly at the origin.
  EXPECT_LT(slide.AnchoredPosition().y, 0);  // still coming up from below
  Frames(30);
  EXPECT_EQ(slide.AnchoredPosition(), Vector2(0, 0));
}

TEST_F(GameRun, NextGivesExactlyTheStartUpState) {
  Frames(3);  // the first reset happens in the second frame
  const std::string startUp = StateDigest();
  for (int i = 0; i < 3000 && Count("click") == 0; ++i) Frame(true);
  ASSERT_EQ(Count("click"), 1);
  // Compared straight after the frame that traced the click, so the reset has to be complete
  // within that one step.
  EXPECT_EQ(StateDigest(), startUp);
}

TEST_F(GameRun, TheArrivalBlowsTheGoalFlagApartAndNextRebuildsIt) {
  GoalFlag& flag = *engine.Find("MainScene/World/Stage/GoalFlag")->GetComponent<GoalFlag>();
  // Lists blocks first, then pillars. `start` is joined in the same order, so index i means the
  // same body in both.
  auto bodies = [&flag] {
    std::vector<Rigidbody*> all;
    for (auto* list : {&flag.blocks, &flag.pillars})
      for (auto& body : *list) all.push_back(body.Get());
    return all;
  };
  std::vector<Vector3> start = flag.blockInitPositions;
  start.insert(start.end(), flag.pillarInitPositions.begin(), flag.pillarInitPositions.end());
  ASSERT_EQ(bodies().size(), start.size());
  ASSERT_GE(start.size(), 10u);
  auto untouched = [&] {
    for (size_t i = 0; i < start.size(); ++i)
      if (bodies()[i]->GetTransform().LocalPosition() != start[i]) return false;
    return true;
  };
  const std::vector<Unit*> units = StageUnits();
  const auto enemies =
      std::count_if(units.begin(), units.end(), [](Unit* u) { return dynamic_cast<Enemy*>(u); });
  // Stops one "die" short of the enemy count, at the eighth with nine enemies, so the flag is
  // checked in each frame of the ride up to there.
  for (int i = 0; i < 3000 && Count("die") < enemies - 1; ++i) {  // until one enemy is left
    Frame(true);
    ASSERT_TRUE(untouched()) << "frame " << i;
  }
  ASSERT_EQ(Count("die"), enemies - 1);
  for (int i = 0; i < 3000 && Count("finish") == 0; ++i) Frame(true);
  ASSERT_EQ(Count("finish"), 1);
  Frames(30);
  int flown = 0;
  for (size_t i = 0; i < start.size(); ++i)
    flown += Distance(bodies()[i]->GetTransform().LocalPosition(), start[i]) > 0.5f;
  EXPECT_EQ(flown, static_cast<int>(start.size()));
  for (int i = 0; i < 3000 && Count("click") == 0; ++i) Frame(true);
  ASSERT_EQ(Count("click"), 1);
  // A further second of physics shows that the rebuilt flag holds. The exact comparisons below
  // rely on the bodies being kinematic again; loose ones could drift from their places.
  Frames(60);
  for (size_t i = 0; i < start.size(); ++i) {
    const Transform& t = bodies()[i]->GetTransform();
    EXPECT_EQ(t.LocalPosition(), start[i]) << i;
    EXPECT_EQ(t.LocalRotation(), IdentityQuaternion()) << i;
    EXPECT_TRUE(bodies()[i]->IsKinematic()) << i;
  }
}

TEST_F(GameRun, AHitWithinHalfASecondOfTheAttackSavesThePlayer) {
  PastLogo();
  Tap();
  // Each enemy is hit 0.4 s after its first "Attack"; the kill it scheduled never runs.
  std::map<std::string, double> attackedAt;
  // The events are rescanned from the start in each frame; the contains() check keeps an enemy's
  // first attack time from being replaced by a later one.
  for (int i = 0; i < 1500 && Count("finish") == 0; ++i) {
    Frame();
    for (auto& e : events)
      if (e["ev"] == "anim" && e["param"] == "Attack" && !attackedAt.contains(e["object"]))
        attackedAt[e["object"]] = e["t"];
    for (Unit* u : StageUnits()) {
      auto* enemy = dynamic_cast<Enemy*>(u);
      auto it = enemy ? attackedAt.find(enemy->Name()) : attackedAt.end();
      // The hit falls in the first frame at or past the mark: for an attack at 12.0 s that is
      // between 12.4 and about 12.417 s, still inside the half second. Units that are not enemies
      // get end() above, so `enemy` is not null once the first test passes.
      if (it != attackedAt.end() && !enemy->IsHit() && engine.Time().Time() >= it->second + 0.4)
        enemy->Hit(Vector3(0, 0, 1));
    }
    // A listed enemy whose mark passed unfired never attacks; it must still die to let the
    // player move on.
    const auto sets = GetPlayer().CurrentActivateSets();
    // The count of fired sets serves as the index of the first unfired one: with two of three
    // fired, only index 2 is visited.
    for (size_t s = static_cast<size_t>(GetPlayer().FiredActivateSets()); s < sets.size(); ++s)
      if (auto* enemy = dynamic_cast<Enemy*>(sets[s].Unit.Get());
          enemy && GetPlayer().AtSegmentEnd() && !enemy->IsHit())
        enemy->Hit(Vector3(0, 0, 1));
  }
  EXPECT_FALSE(attackedAt.empty());
  EXPECT_EQ(Count("player_die"), 0);
  EXPECT_EQ(Count("finish"), 1);
}

// Hits every living enemy the player waits for, so that a ride goes on to its path's end.
void ClearTheWay(Player& player) {
  // Goes through fired and unfired sets alike. The IsAlive check makes it fit to call in each
  // frame, as the dead are not hit again.
  for (const ActivateSet& set : player.CurrentActivateSets())
    if (auto* enemy = dynamic_cast<Enemy*>(set.Unit.Get()); enemy && enemy->IsAlive())
      enemy->Hit(Vector3(0, 0, 1));
}

// A player killed early rides on and reaches its path's end while enemies keep attacking: the
// loss stands. No win screen, one house-ad showing, one red flare, and no rating request.
TEST_F(GameRun, TheFirstEndOfARunStands) {
  const CanvasGroup& edge =
      *engine.Find("MainScene/MainUI/Canvas/DamageEdge")->GetComponent<CanvasGroup>();
  PastLogo();
  Tap();
  for (int i = 0; i < 1200 && Count("player_die") == 0; ++i) Frame();
  ASSERT_EQ(Count("player_die"), 1);
  int flares = 0;
  // Taken after the first death's frame, so a later rise in alpha can only come from a new flare,
  // while the fading of the first one adds nothing.
  float lastAlpha = edge.Alpha();
  for (int i = 0; i < 3000 && Count("finish") == 0; ++i) {
    // Let the enemies that reached their ends go on attacking for a while first.
    if (i > 600) ClearTheWay(GetPlayer());
    Frame();
    flares += edge.Alpha() > lastAlpha;
    lastAlpha = edge.Alpha();
  }
  ASSERT_EQ(Count("finish"), 1);
  // Proves that the player was killed again after the loss; without a second death the checks
  // below would show little.
  EXPECT_GE(Count("player_die"), 2);
  Frames(60);
  EXPECT_EQ(flares, 0);  // the flare of the first death was already at full
  EXPECT_FALSE(engine.Find("MainScene/MainUI/Canvas/WinScreen")->ActiveSelf());
  EXPECT_TRUE(engine.Find("MainScene/MainUI/Canvas/LoseScreen")->ActiveSelf());
  // Counted from the trace, because a screen shown twice looks the same at the end as one shown
  // once.
  int loseShown = 0;
  for (auto& e : events) {
    EXPECT_FALSE(e["ev"] == "screen" && e["name"] == "WinScreen" && e["shown"] == true);
    loseShown += e["ev"] == "screen" && e["name"] == "LoseScreen" && e["shown"] == true;
  }
  EXPECT_EQ(loseShown, 1);
  EXPECT_EQ(Count("houseads_show"), 1);
  for (int i = 0; i < 600 && Count("click") == 0; ++i) {
    InputState::BeginFrame();
    autoPlayer.BeforeFrame(engine, true);
    engine.Step(kDt);
  }
  ASSERT_EQ(Count("click"), 1);
  Frames(30);
  for (auto& e : events) EXPECT_FALSE(e["ev"] == "dialog" && e["name"] == "RateAppScreen");
}

// An enemy that kills the player after the run was won changes no screen and flares nothing.
TEST_F(GameRun, AWinStandsWhenThePlayerIsKilledAfterIt) {
  const CanvasGroup& edge =
      *engine.Find("MainScene/MainUI/Canvas/DamageEdge")->GetComponent<CanvasGroup>();
  for (int i = 0; i < 3000 && Count("finish") == 0; ++i) Frame(true);
  ASSERT_EQ(Count("finish"), 1);
  // Stepped without the autoplayer from here on, since it would press "Next" and leave the win
  // screen under test.
  Frames(10);
  for (int kill = 0; kill < 2; ++kill) {
    GetPlayer().Die();  // as an attack's delayed kill does
    Frames(30);
    EXPECT_EQ(edge.Alpha(), 0);
  }
  EXPECT_EQ(Count("player_die"), 2);
  EXPECT_TRUE(engine.Find("MainScene/MainUI/Canvas/WinScreen")->ActiveSelf());
  EXPECT_FALSE(engine.Find("MainScene/MainUI/Canvas/LoseScreen")->ActiveSelf());
  EXPECT_EQ(Count("houseads_show"), 1);
}

TEST_F(GameRun, AnEnemyKnockedIntoABrickWallStaysPinnedToIt) {
  for (int i = 0; i < 3000 && Count("finish") == 0; ++i) Frame(true);
  GameObject* pinned = nullptr;
  // The search from the stage still finds the enemy although its parent is now a wall. Checking
  // after the finish shows that it stayed there for the rest of the ride.
  for (Unit* u : StageUnits())
    if (u->Name() == "Pinned") pinned = &u->GetGameObject();
  ASSERT_NE(pinned, nullptr);
  ASSERT_NE(pinned->Parent(), nullptr);
  EXPECT_EQ(pinned->Parent()->Name(), "WallA");
}

}  // namespace
}  // namespace rs
