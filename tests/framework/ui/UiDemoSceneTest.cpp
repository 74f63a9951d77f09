/*
 * Loads the demo scene from the source tree, feeds pointer events to its button and follows the
 * effect through the active screen, the footer label and the trace lines. The fixture registers
 * the component types before loading, because the scene file refers to them, and steps one frame
 * so the layout is ready. The trace sink and the screen size are shared by the whole process, so
 * both are put back after each test.
 */
#include "framework/ui/UiDemo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/ui/FrameworkUiComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/device/Screen.h"
#include "platform/scene/EngineComponents.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "tests/platform/ui/UiTestScene.h"

namespace rs::uitest {
namespace {

class UiDemoSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterUiComponents();
    RegisterFrameworkUiComponents();
    const std::filesystem::path assets = std::filesystem::path(RS_SOURCE_DIR) / "assets";
    // Installed before the load so that trace lines from start-up are captured as well.
    Trace::SetSink([this](const std::string& line) { trace.push_back(line); });
    SceneLoader::Load(engine, assets / "scenes" / "ui-demo.json", assets, ApplySceneSettings);
    engine.Step(1 / 60.0f);
  }
  void TearDown() override {
    // The sink captures this fixture and must be gone before the fixture is destroyed. The size is
    // reset because one test makes the screen taller.
    Trace::SetSink(nullptr);
    Screen::SetSize(1080, 1920);
  }
  std::vector<std::string> ActiveScreens() const {
    std::vector<std::string> names;
    for (auto& child : engine.Find("Canvas/Screens")->Children())
      if (child->ActiveSelf()) names.push_back(child->Name());
    return names;
  }
  Vector2 ButtonCentre() const {
    const auto [bottomLeft, topRight] =
        ScreenBox(*RectTransform::Of(engine.Find("Canvas/NextButton")->GetTransform()));
    // The midpoint of two opposite corners, which is the centre wherever the button's pivot lies.
    return (bottomLeft + topRight) * 0.5f;
  }
  const std::string& Label() const {
    return engine.Find("Canvas/Footer/Label")->GetComponent<Text>()->GetText();
  }
  // Press and release happen at the same point with no frame between them, which is enough for a
  // click.
  void Tap(Vector2 point) {
    EventSystem::Current()->OnPointer(point, PointerPhase::Down);
    EventSystem::Current()->OnPointer(point, PointerPhase::Up);
  }
  // Counts matching lines, not occurrences: each comparison adds 0 or 1.
  int Count(const std::string& piece) const {
    int n = 0;
    for (const auto& line : trace) n += line.find(piece) != std::string::npos;
    return n;
  }

  Engine engine;
  std::vector<std::string> trace;
};

TEST_F(UiDemoSceneTest, StartsOnTheFirstOfThreeScreensWithTheButtonAtTheScreenCentre) {
  const GameObject* screens = engine.Find("Canvas/Screens");
  ASSERT_NE(screens, nullptr);
  // Fatal on failure because the next check indexes the first child.
  ASSERT_EQ(screens->Children().size(), 3u);
  EXPECT_EQ(screens->Children()[0]->Name(), "TitleScreen");
  EXPECT_EQ(ActiveScreens(), std::vector<std::string>{"TitleScreen"});
  ExpectNear(ButtonCentre(), {540, 960}, "button centre");
  EXPECT_EQ(Label(), "Screen 1 of 3: TitleScreen");
}

TEST_F(UiDemoSceneTest, EachTapOnTheButtonClicksItAndShowsTheNextScreen) {
  Tap({540, 960});
  EXPECT_EQ(Count(R"("ev":"click","object":"NextButton")"), 1);
  EXPECT_EQ(ActiveScreens(), std::vector<std::string>{"ShopScreen"});
  EXPECT_EQ(Label(), "Screen 2 of 3: ShopScreen");
  Tap({300, 900});  // on the button's edge, 240 pixels left of its centre
  Tap({540, 960});
  EXPECT_EQ(Count(R"("ev":"click")"), 3);
  // Three clicks over three screens wrap around to the first. ShopScreen is passed once on the
  // way, which is why its "shown" line is expected exactly once below.
  EXPECT_EQ(ActiveScreens(), std::vector<std::string>{"TitleScreen"});
  Tap({100, 1800});  // on the screen's background: no button there
  EXPECT_EQ(Count(R"("ev":"click")"), 3);
  EXPECT_EQ(Count(R"("ev":"screen","name":"ShopScreen","shown":true)"), 1);
}

TEST_F(UiDemoSceneTest, TheButtonStaysCentredOnATallerScreen) {
  Screen::SetSize(1080, 2340);
  // The new size reaches the layout during a step, so the button is measured only after one. Its
  // centre is then at 2340 / 2 = 1170, and the tap there shows that hit testing has moved with it.
  engine.Step(1 / 60.0f);
  ExpectNear(ButtonCentre(), {540, 1170}, "button centre", 0.01f);
  Tap({540, 1170});
  EXPECT_EQ(Count(R"("ev":"click","object":"NextButton")"), 1);
}

}  // namespace
}  // namespace rs::uitest
