// The end screens' counts against the trace of the same run: kills, shots and accuracy as the
// labels show them once counted up, on the default stage.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/ui/LogoScreen.h"
#include "framework/ui/animation/UIFadeAnimation.h"
#include "game/combat/Enemy.h"
#include "game/flow/AutoPlayer.h"
#include "game/flow/RunStats.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/device/Screen.h"
#include "platform/input/InputState.h"
#include "platform/ui/Text.h"
#include "tests/game/GameScenes.h"

namespace rs {
namespace {

constexpr float kDt = 1.0f / 60.0f;
/// Long enough for the last label's delay and count.
constexpr int kCountFrames = 120;

struct Counts {
  int shots = 0, hits = 0, kills = 0;
};

class RunStatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareStage();
    Trace::SetSink(
        [this](const std::string& line) { events.push_back(nlohmann::json::parse(line)); });
    LoadStage(engine, StageScene::Default(test::GameAssets()));
  }
  void TearDown() override { Trace::SetSink(nullptr); }

  void Frame(bool autoplay = false, bool pressNext = false) {
    InputState::BeginFrame();
    if (autoplay) autoPlayer.BeforeFrame(engine, pressNext);
    engine.Step(kDt);
  }
  int Count(const std::string& ev) const {
    int n = 0;
    for (auto& e : events) n += e["ev"] == ev;
    return n;
  }
  /// The run's own events as the trace has them: shots, hits and the enemies that died (each
  /// once), from the frame in which the run after event `from` started (the player's
  /// "activate") up to its first end, "finish" or "player_die".
  Counts TraceCounts(size_t from) const {
    size_t start = from;
    while (start < events.size() &&
           !(events[start]["ev"] == "activate" && events[start]["unit"] == "Player"))
      ++start;
    if (start == events.size()) return {};
    // The press that starts the run fires its first shot in the same frame, just before.
    while (start > from && events[start - 1]["frame"] == events[start]["frame"]) --start;
    Counts c;
    std::set<std::string> killed;
    for (size_t i = start; i < events.size(); ++i) {
      const auto& ev = events[i]["ev"];
      if (ev == "finish" || ev == "player_die") break;
      c.shots += ev == "shot";
      c.hits += ev == "hit";
      if (ev == "die") killed.insert(events[i]["unit"].get<std::string>());
    }
    c.kills = static_cast<int>(killed.size());
    return c;
  }
  UINumberAnimation& Number(const std::string& screen, const std::string& line) {
    return *engine.Find("MainScene/MainUI/Canvas/" + screen + "/Content/Stats/" + line)
                ->GetComponent<UINumberAnimation>();
  }
  std::string Label(const std::string& screen, const std::string& line) {
    return engine.Find("MainScene/MainUI/Canvas/" + screen + "/Content/Stats/" + line)
        ->GetComponent<Text>()
        ->GetText();
  }
  void ExpectShown(const std::string& screen, const Counts& c) {
    const int accuracy = RunStats{c.shots, c.hits, c.kills}.AccuracyPercent();
    EXPECT_EQ(Number(screen, "Kills").Number(), c.kills);
    EXPECT_EQ(Number(screen, "Shots").Number(), c.shots);
    EXPECT_EQ(Number(screen, "Accuracy").Number(), accuracy);
    EXPECT_EQ(Label(screen, "Kills"), "Kills " + std::to_string(c.kills));
    EXPECT_EQ(Label(screen, "Accuracy"), "Accuracy " + std::to_string(accuracy) + "%");
  }

  Engine engine;
  AutoPlayer autoPlayer;
  std::vector<nlohmann::json> events;
};

TEST(RunStatsAccuracy, IsWholePercentRoundedHalfUpZeroWithoutShotsAndAtMostAHundred) {
  struct Case {
    int shots, hits, percent;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 0},
                                         {1, 0, 0},
                                         {1, 1, 100},
                                         {3, 1, 33},
                                         {3, 2, 67},
                                         {8, 1, 13},
                                         {20, 10, 50},
                                         {5, 6, 100}}) {
    EXPECT_EQ((RunStats{c.shots, c.hits, 0}.AccuracyPercent()), c.percent)
        << c.hits << " of " << c.shots;
  }
}

// Each run's win screen counts up to that run's own events. The presses on "Next" and on the
// rating request's "Not now" fire shots too, but they are neither run's.
TEST_F(RunStatsTest, TheWinScreenShowsEachRunsKillsShotsAndAccuracyAsTraced) {
  size_t runStart = 0;
  for (int run = 0; run < 2; ++run) {
    const int finishes = Count("finish");
    for (int i = 0; i < 4000 && Count("finish") == finishes; ++i) Frame(true, run > 0);
    ASSERT_EQ(Count("finish"), finishes + 1) << "run " << run;
    const Counts traced = TraceCounts(runStart);
    EXPECT_GE(traced.kills, 9);
    EXPECT_GT(traced.shots, traced.hits);
    // Right after the screen shows the labels start from zero...
    Frame();
    EXPECT_EQ(Number("WinScreen", "Kills").Number(), 0);
    // ...and stop on the run's figures.
    for (int i = 0; i < kCountFrames; ++i) Frame();
    ExpectShown("WinScreen", traced);
    runStart = events.size();
  }
}

TEST_F(RunStatsTest, TheLoseScreenShowsTheLostRunsCounts) {
  for (int i = 0; i < 300 && LogoScreen::Active(); ++i) Frame();
  ASSERT_FALSE(LogoScreen::Active());
  InputState::BeginFrame();
  InputState::PointerDown(Vector2(540, 960));  // starts the run, and fires if it hits
  engine.Step(kDt);
  InputState::BeginFrame();
  InputState::PointerUp(Vector2(540, 960));
  engine.Step(kDt);
  for (int i = 0; i < 1500 && Count("player_die") == 0; ++i) Frame();
  ASSERT_EQ(Count("player_die"), 1);
  for (int i = 0; i < kCountFrames; ++i) Frame();
  ExpectShown("LoseScreen", TraceCounts(0));
  EXPECT_EQ(Number("LoseScreen", "Kills").Number(), 0);
}

// An enemy shot down before its activation is revived by it and dies again: one kill.
TEST_F(RunStatsTest, EachEnemyCountsOnceAmongTheKills) {
  std::vector<Enemy*> enemies;
  engine.Find("MainScene/World/Stage")->GetComponentsInChildren(enemies);
  ASSERT_GE(enemies.size(), 2u);
  for (int i = 0; i < 600 && Count("activate") == 0; ++i) Frame(true);
  ASSERT_EQ(Count("activate"), 1);  // the player's ride has started
  for (Enemy* enemy : enemies) enemy->Hit(Vector3(0, 0, 1));
  for (int i = 0; i < 4000 && Count("finish") == 0; ++i) Frame(true);
  ASSERT_EQ(Count("finish"), 1);
  EXPECT_GT(Count("die"), static_cast<int>(enemies.size()));
  for (int i = 0; i < kCountFrames; ++i) Frame();
  EXPECT_EQ(Number("WinScreen", "Kills").Number(), static_cast<int>(enemies.size()));
}

}  // namespace
}  // namespace rs
