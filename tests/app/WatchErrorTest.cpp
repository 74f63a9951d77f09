#include "app/WatchError.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/LogoScreen.h"
#include "game/StageBringUp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/input/InputState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/TempDir.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

/// The error of loading `text` as a scene file in `dir`.
FileError LoadError(const fs::path& dir, const std::string& name, const std::string& text) {
  const fs::path file = dir / name;
  std::ofstream(file) << text;
  Engine engine;
  try {
    LoadStage(engine, {.file = file, .assets = dir});
  } catch (const FileError& e) {
    return e;
  }
  ADD_FAILURE() << "loaded";
  return FileError("", "", "");
}

TEST(WatchErrorText, NamesTheObjectAndFieldAsTheCheckDoes) {
  test::TempDir dir;
  const std::string stage = R"({"objects": [{"name": "MainScene", "children": [
      {"name": "World", "children": [{"name": "Stage", "children": [
        {"name": "Wave1", "children": [
          {"name": "Rusher", "components": [{"type": "Unit", "moveSpeed": "fast"}]}]}]}]}]}]})";
  const FileError value = LoadError(dir.Path(), "stage.json", stage);
  const std::string scene = (dir.Path() / "stage.json").string();
  EXPECT_EQ(WatchErrorText(value, scene),
            "MainScene/World/Stage/Wave1/Rusher: moveSpeed: " + value.Message());
  // Another file keeps its name in front; a syntax error has no object to name.
  EXPECT_EQ(WatchErrorText(value, "other.json"),
            scene + ": MainScene/World/Stage/Wave1/Rusher: moveSpeed: " + value.Message());
  const FileError syntax = LoadError(dir.Path(), "broken.json", R"({"objects": [)");
  EXPECT_EQ(WatchErrorText(syntax, scene), syntax.what());
  // A stage refused at load already names its object after the scene's name.
  const FileError refused(scene, "", "MainScene/World/Stage: path has no points");
  EXPECT_EQ(WatchErrorText(refused, scene), "MainScene/World/Stage: path has no points");
  const FileError copy = LoadError(dir.Path(), "copy.json", R"({
      "templates": {"Enemy": {"name": "Enemy", "components": [{"type": "Unit"}]}},
      "objects": [{"name": "Wave", "children": [
        {"instance": "Enemy", "overrides": {"Unit": {"moveSpeed": [1]}}}]}]})");
  EXPECT_EQ(WatchErrorText(copy, (dir.Path() / "copy.json").string()),
            "Wave/Enemy: moveSpeed: " + copy.Message());
}

/// The default stage at a screen size, stepped as the runner steps it.
class WatchBannerTest : public ::testing::TestWithParam<std::array<int, 2>> {
 protected:
  void SetUp() override {
    PrepareStage({GetParam()[0], GetParam()[1]});
    LoadStage(*engine, StageScene::Default(fs::path(RS_SOURCE_DIR) / "assets"));
  }
  void TearDown() override { Screen::SetSize(1080, 1920); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      InputState::BeginFrame();
      engine->Step(1.0f / 60);
    }
  }
  static std::array<Vector3, 4> Corners(GameObject& object) {
    return RectTransform::Of(object.GetTransform())->GetWorldCorners();
  }

  const std::unique_ptr<Engine> engine = MakeStageEngine();
  Engine::Scope scope{*engine};
};

// On the title, with the settings gear in a top corner, and on the settings screen: the banner
// covers no button, lets presses through, and breaks its lines only between words.
TEST_P(WatchBannerTest, LeavesTheButtonsUncoveredAndWrapsBetweenWords) {
  for (int i = 0; i < 400 && LogoScreen::Active(); ++i) Frames(1);
  Frames(30);
  const std::string line =
      "MainScene/World/Stage/Wave1/Rusher/OwnPath/To1: activateSets/0/Unit: the reference "
      "\"MainScene/World/Stage/Wave1/NoSuchEnemy\" resolves to no object of the scene";
  for (const char* screen : {"", "MainScene/MainUI/Canvas/TitleScreen/SettingsScreen"}) {
    SCOPED_TRACE(screen);
    if (*screen) engine->Find(screen)->SetActive(true);
    ShowWatchError(*engine, line);
    Frames(2);
    GameObject& strip = *engine->Find("WatchError/Strip");
    const auto banner = Corners(strip);
    EXPECT_GT(banner[2].x - banner[0].x, Screen::Width() / 3.0f);
    std::vector<Button*> buttons;
    for (const auto& root : engine->Roots()) root->GetComponentsInChildren(buttons);
    ASSERT_FALSE(buttons.empty());
    for (Button* button : buttons) {
      const auto b = Corners(button->GetGameObject());
      const bool apart = b[2].x <= banner[0].x || b[0].x >= banner[2].x || b[2].y <= banner[0].y ||
                         b[0].y >= banner[2].y;
      EXPECT_TRUE(apart) << button->GetGameObject().Path();
    }
    EXPECT_FALSE(strip.GetComponent<Image>()->RaycastTarget());
    Text& text = *engine->Find("WatchError/Strip/Message")->GetComponent<Text>();
    EXPECT_FALSE(text.RaycastTarget());
    // Headless frames lay the text out without its mesh; its lines are those of the mesh drawn.
    text.GetMesh();
    EXPECT_GE(text.LineCount(), 2);
    // Every word fits a line at the size used, so no line breaks inside one.
    const auto box = Corners(text.GetGameObject());
    float word = 0, longest = 0;
    for (char c : line) {
      CharacterInfo info;
      text.GetFont()->GetGlyphMetrics(static_cast<unsigned char>(c), text.FontSizeUsedForBestFit(),
                                      FontStyle::Normal, info);
      word = c == ' ' ? 0 : word + static_cast<float>(info.advance);
      longest = std::max(longest, word);
    }
    EXPECT_LE(longest, box[2].x - box[0].x);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, WatchBannerTest,
                         ::testing::Values(std::array<int, 2>{1080, 1920},
                                           std::array<int, 2>{1920, 1080},
                                           std::array<int, 2>{720, 1280}),
                         [](const auto& info) {
                           return std::to_string(info.param[0]) + "x" +
                                  std::to_string(info.param[1]);
                         });

}  // namespace
}  // namespace rs
