/*
 * Plays whole runs of the default stage in steps of 1/60 s and checks which house ads its end
 * screens show. A trace sink keeps each event whose name starts with houseads, so the list opens
 * with the load event and the showings follow in order. The test then compares that list, the
 * files in the cache folder and the scene itself with what is expected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/houseads/HouseAdManager.h"
#include "game/flow/AutoPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/input/InputState.h"
#include "platform/video/VideoPlayer.h"
#include "tests/game/GameScenes.h"
#include "tests/support/TempDir.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

/// The default stage with its embedded catalogue, played by the auto player.
class HouseAdSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    PrepareStage();
    Application::SetTemporaryCachePath(cache.Path().string());
    Application::SetDataPath(std::string(RS_SOURCE_DIR) + "/assets");
    // Set before LoadStage, so that the event reporting the loaded catalogue is not missed.
    Trace::SetSink([this](const std::string& line) {
      const auto event = nlohmann::json::parse(line);
      if (event["ev"].get<std::string>().starts_with("houseads")) events.push_back(event);
    });
    LoadStage(engine, StageScene::Default(test::GameAssets()));
  }
  // The sink captures this fixture, so it must be gone before the fixture's members are destroyed.
  void TearDown() override { Trace::SetSink(nullptr); }

  void PlayRuns(int runs) {
    // 20000 frames are about 333 s of play; the cap ends the loop if the runs never finish, and
    // the check below then fails.
    for (int i = 0; i < 20000 && autoPlayer.FinishedRuns() < runs; ++i) {
      InputState::BeginFrame();
      autoPlayer.BeforeFrame(engine, true);
      engine.Step(1.0f / 60.0f);
    }
    ASSERT_EQ(autoPlayer.FinishedRuns(), runs);
  }

  test::TempDir cache;
  Engine engine;
  AutoPlayer autoPlayer;
  std::vector<nlohmann::json> events;
};

TEST_F(HouseAdSceneTest, TheEndScreensAdvertiseTheEmbeddedCatalogueWithNoNetwork) {
  PlayRuns(4);
  // One load event and four showings; this also guards the indexing below.
  ASSERT_GE(events.size(), 5u);
  EXPECT_EQ(events[0]["ev"], "houseads_loaded");
  EXPECT_EQ(events[0]["boost"], 2);
  EXPECT_EQ(events[0]["normal"], 3);
  std::vector<std::string> games;
  for (size_t i = 1; i < events.size(); ++i) {
    EXPECT_EQ(events[i]["ev"], "houseads_show");
    games.push_back(events[i]["game"]);
  }
  // Three showings of the first boost app, then the next one.
  EXPECT_EQ(games,
            (std::vector<std::string>{"Sky Hopper", "Sky Hopper", "Sky Hopper", "Tile Quest"}));
  EXPECT_TRUE(fs::exists(cache.Path() / "NativeData.txt"));
  EXPECT_TRUE(fs::exists(cache.Path() / "tilequest.mp4"));
  const GameObject* video =
      engine.Find("MainScene/MainUI/Canvas/WinScreen/Content/HouseAd/Ad/Video");
  const GameObject* loseVideo =
      engine.Find("MainScene/MainUI/Canvas/LoseScreen/Content/HouseAd/Ad/Video");
  EXPECT_TRUE(video || loseVideo);  // back under its panel once prepared
}

}  // namespace
}  // namespace rs
