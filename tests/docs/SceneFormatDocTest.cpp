// The examples of docs/scene-format.md are real: the worked example loads with the game's
// components and means what the page says, and the error examples have the documented shape.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/StageBringUp.h"
#include "game/units/Unit.h"
#include "game/units/UnitPath.h"
#include "game/units/UnitPathPoint.h"
#include "platform/core/Engine.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

/// The code blocks of the page, in order, each with the language its fence names.
std::vector<std::pair<std::string, std::string>> CodeBlocks() {
  std::ifstream in(fs::path(RS_SOURCE_DIR) / "docs/scene-format.md");
  std::vector<std::pair<std::string, std::string>> blocks;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    // Only a fence at the very start of a line counts, and each one flips `inside`. An opening
    // "```json" starts a block named "json" with empty text; the text after a closing fence is
    // ignored.
    if (line.rfind("```", 0) == 0) {
      if (!inside) blocks.push_back({line.substr(3), ""});
      inside = !inside;
    } else if (inside) {
      // getline drops the newline, so it is put back to keep the block's lines apart.
      blocks.back().second += line + "\n";
    }
  }
  return blocks;
}

TEST(SceneFormatDocTest, TheWorkedExampleLoadsAndMeansWhatThePageSays) {
  const auto blocks = CodeBlocks();
  // Fatal checks, since blocks[1] is read straight after them.
  ASSERT_GE(blocks.size(), 2u);
  ASSERT_EQ(blocks[1].first, "json");  // the first is the command line
  const fs::path dir = fs::temp_directory_path() / ("rs-doc-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadStage opens it.
  std::ofstream(dir / "example.json") << blocks[1].second;

  Engine engine;
  const SceneLoadResult result = LoadStage(engine, {.file = dir / "example.json", .assets = dir});
  // Removed before the first assertion, so a fatal failure below leaves no folder behind.
  fs::remove_all(dir);
  EXPECT_EQ(result.settings.fixedDeltaTime, 0.02f);
  ASSERT_EQ(result.roots.size(), 3u);

  auto* path = engine.Find("Path1")->GetComponent<UnitPath>();
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->Points().size(), 2u);
  const UnitPathPoint& second = *path->Points()[1];
  EXPECT_EQ(second.GetGameObject().Name(), "Point2");
  EXPECT_EQ(second.StartDelayTime(), 0.5f);
  EXPECT_EQ(second.MoveTime(), 2.0f);
  EXPECT_EQ(second.Position(), Vector3(0, 0, 10));
  ASSERT_EQ(second.ActivateSets().size(), 1u);
  EXPECT_EQ(second.ActivateSets()[0].Progress, 0.5f);
  // Compares pointers: the reference must resolve to the very component on Enemy2 in this engine,
  // not to an equal one.
  EXPECT_EQ(second.ActivateSets()[0].Unit.Get(), engine.Find("Enemy2")->GetComponent<Unit>());
  ASSERT_EQ(second.AnimationSets().size(), 2u);
  EXPECT_EQ(second.AnimationSets()[0].AnimationType, UnitAnimationType::Run);
  EXPECT_EQ(second.AnimationSets()[1].AnimationType, UnitAnimationType::Idle);
  EXPECT_EQ(engine.Find("Enemy1")->Tag(), "Enemy");
  EXPECT_NE(engine.Find("Enemy1/Body")->GetComponent<Animator>(), nullptr);
  EXPECT_FALSE(engine.Find("Enemy2")->ActiveSelf());
}

TEST(SceneFormatDocTest, TheErrorExamplesHaveTheDocumentedShape) {
  const auto blocks = CodeBlocks();
  ASSERT_FALSE(blocks.empty());
  // The error examples must stay the page's last code block.
  std::istringstream lines(blocks.back().second);
  const std::regex shape(R"(^[^ :]+\.json: (/[^ ]*|line [0-9]+, column [0-9]+): [^\n]+$)");
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count)
    EXPECT_TRUE(std::regex_match(line, shape)) << line;
  // Without a minimum, an empty block would pass with no line checked.
  EXPECT_GE(count, 10);
}

}  // namespace
}  // namespace rs
