/*
 * Checks that a stage comes up ready to play and that a scene supplied as text loads or fails
 * cleanly. One test lets BringUpStage build the engine; the other calls PrepareStage first, then
 * loads several scenes into a single engine it owns, so later checks depend on what earlier loads
 * left there.
 */
#include "game/StageBringUp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "game/flow/MainScene.h"
#include "game/flow/RunHud.h"
#include "platform/core/Engine.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"

namespace rs {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(RS_SOURCE_DIR) / "assets";

TEST(StageBringUp, TheDefaultStageComesUpOnItsScreenWithItsOverridesAndNoInputLeftOver) {
  InputState::PointerDown({10, 10});  // a press left over from before the stage
  StageScene scene = StageScene::Default(kAssets);
  // Each override names a component type, a field and its new value; the HUD lookup below reads
  // this one back.
  scene.overrides = {{"RunHud", "enemiesPrefix", "Foes "}};
  {
    // The inner block ends the scope and destroys the engine before the final Reset runs.
    const std::unique_ptr<Engine> engine = BringUpStage(scene, {720, 1280});
    Engine::Scope scope(*engine);

    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Height(), 1280);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(engine->onDraw) << "nothing draws: hit tests lay the canvases out";
    ASSERT_NE(MainScene::GetWorld(), nullptr);
    GameObject* hud = engine->Find("MainScene/MainUI/Canvas/RunHud");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->GetComponent<RunHud>()->enemiesPrefix, "Foes ");
  }
  InputState::Reset();  // the press stays on the state later engines start from
}

TEST(StageBringUp, ASceneGivenAsTextLoadsAndItsFaultsComeBackAsValues) {
  PrepareStage();
  Engine engine;
  // The JSON comes from text, yet the file name still matters: the error message must contain it.
  const StageScene good{.file = kAssets / "scenes" / "text.json",
                        .assets = kAssets,
                        .text = R"({"objects": [{"name": "Pool",
                                    "components": [{"type": "ObjectManager"}]}]})"};
  // An empty optional means success, so false is the passing result here.
  EXPECT_FALSE(TryLoadStage(engine, good));
  EXPECT_NE(engine.Find("Pool"), nullptr);

  StageScene bad = good;
  bad.text = R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})";
  const std::optional<SceneError> error = TryLoadStage(engine, bad);
  ASSERT_TRUE(error);
  EXPECT_NE(std::string(error->what()).find("text.json"), std::string::npos) << error->what();
  EXPECT_THROW(LoadStage(engine, bad), SceneError);
  EXPECT_EQ(engine.Find("X"), nullptr) << "a refused scene leaves the engine as it was";

  // The copied text is still set, and combining it with overrides raises logic_error.
  bad.overrides = {{"Player", "moveSpeed", "1"}};
  EXPECT_THROW(LoadStage(engine, bad), std::logic_error) << "overrides need a scene file";
}

}  // namespace
}  // namespace rs
