// The minimal stage of docs/new-stage.md plays: loaded with the game's components and played by
// the autoplayer, its run is won with its one enemy killed, and the page shows the file as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/StageBringUp.h"
#include "game/flow/AutoPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/input/InputState.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

const fs::path kStage = fs::path(RS_SOURCE_DIR) / "assets/scenes/minimal-stage.json";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(NewStageDocTest, TheMinimalStagePlaysARunToItsWin) {
  PrepareStage();
  std::vector<nlohmann::json> events;
  Trace::SetSink([&](const std::string& line) { events.push_back(nlohmann::json::parse(line)); });
  Engine engine;
  LoadStage(engine, {.file = kStage, .assets = fs::path(RS_SOURCE_DIR) / "assets"});
  AutoPlayer autoPlayer;
  for (int frame = 0; frame < 3000 && autoPlayer.FinishedRuns() < 1; ++frame) {
    InputState::BeginFrame();
    autoPlayer.BeforeFrame(engine, true);
    engine.Step(1.0f / 60.0f);
  }
  Trace::SetSink(nullptr);
  auto count = [&](const std::string& ev) {
    int n = 0;
    for (const auto& e : events) n += e["ev"] == ev;
    return n;
  };
  EXPECT_EQ(autoPlayer.FinishedRuns(), 1);
  EXPECT_EQ(count("finish"), 1);
  EXPECT_EQ(count("player_die"), 0);
  EXPECT_EQ(count("die"), 1);
  for (const auto& e : events) EXPECT_FALSE(e["ev"] == "log" && e["level"] != "info") << e.dump();
}

TEST(NewStageDocTest, ThePageShowsTheStageFileAsItIs) {
  const std::string page = ReadText(fs::path(RS_SOURCE_DIR) / "docs/new-stage.md");
  const std::string file = ReadText(kStage);
  ASSERT_FALSE(file.empty());
  EXPECT_NE(page.find("```json\n" + file + "```\n"), std::string::npos);
}

}  // namespace
}  // namespace rs
