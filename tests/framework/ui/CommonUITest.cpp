/*
 * Runs the default stage with its framework UI frame by frame and checks the logo, the back key,
 * the dialogs and the canvas conversions. Evidence comes from two sides: the live objects reached
 * through Root(), and the JSON trace lines gathered in events. The dialog tests first step past
 * the logo, which is modal while it shows. Input, screen size, network state and the trace sink
 * are static, so the fixture sets them up before loading the stage and puts several of them back
 * afterwards.
 */
#include "framework/ui/CommonUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/services/GameManager.h"
#include "framework/services/PlayerPrefsManager.h"
#include "framework/services/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/input/InputState.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/GameScenes.h"

namespace rs {
namespace {

// Frame counts in the tests become seconds through this step: 300 frames are five seconds.
constexpr float kDt = 1.0f / 60.0f;

/// The default scene with its framework root, stepped frame by frame, its trace collected.
class CommonUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareStage();
    Application::ResetQuit();
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetDataPath(std::string(RS_SOURCE_DIR) + "/assets");
    Application::SetDeviceModel("Pixel 7");
    Application::SetOperatingSystem("Android OS 14 / API-34");
    // Installed before the stage loads, because the logo is already reported as shown during
    // loading and the first test counts that event without stepping a frame.
    Trace::SetSink(
        [this](const std::string& line) { events.push_back(nlohmann::json::parse(line)); });
    LoadStage(engine, StageScene::Default(test::GameAssets()));
  }
  void TearDown() override {
    // The sink captures this fixture and has to go before its members do: events is destroyed
    // before engine, so a line traced while the engine shuts down would otherwise be pushed into a
    // dead vector.
    Trace::SetSink(nullptr);
    Application::ResetQuit();
    // The conversion test changes the screen height, and the size is static state that the next
    // test would inherit.
    Screen::SetSize(1080, 1920);
  }

  void Frame() {
    InputState::BeginFrame();
    engine.Step(kDt);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Steps until the logo has gone (at most five seconds).
  void PastLogo() {
    for (int i = 0; i < 300 && LogoScreen::Active(); ++i) Frame();
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // statement.
    ASSERT_FALSE(LogoScreen::Active());
  }
  // Takes two frames, one for the press and one for the release, so each change gets its own step
  // and the key is up again before the next call.
  void BackKey() {
    InputState::BeginFrame();
    InputState::KeyDown(KeyCode::Escape);
    engine.Step(kDt);
    InputState::BeginFrame();
    InputState::KeyUp(KeyCode::Escape);
    engine.Step(kDt);
  }
  CommonUI& Root() { return *CommonUI::Instance(); }
  // A null component counts as hidden, and so does an active object under an inactive parent.
  static bool Shown(const Component* c) { return c && c->GetGameObject().ActiveInHierarchy(); }
  std::vector<std::string> Urls() const {
    std::vector<std::string> urls;
    for (auto& e : events)
      if (e["ev"] == "open_url") urls.push_back(e["url"]);
    return urls;
  }
  // Counts events of one kind whose fields equal all those in match. A field the event lacks reads
  // as JSON null and so fails against a text or a boolean; an empty match accepts each event of
  // that kind.
  int Count(const std::string& ev, const nlohmann::json& match = nlohmann::json::object()) const {
    int n = 0;
    for (auto& e : events) {
      if (e["ev"] != ev) continue;
      bool all = true;
      for (auto& [key, value] : match.items()) all = all && e.value(key, nlohmann::json()) == value;
      n += all;
    }
    return n;
  }

  Engine engine;
  std::vector<nlohmann::json> events;
};

TEST_F(CommonUITest, TheLogoEndsAfterItsRealTimeEvenWhenPausedAndThenSoundIsOn) {
  EXPECT_EQ(Count("screen", {{"name", "LogoScreen"}, {"shown", true}}), 1);
  EXPECT_TRUE(CommonUI::ModalShown());
  int endActions = 0;
  GameManager::EndLogoScreenAction = [&] { ++endActions; };
  // Pausing sets the time scale to 0, so the logo can end below only if it counts unscaled time.
  GameManager::SetPause(true);
  EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
  EXPECT_TRUE(SoundManager::Mute());
  Frames(110);  // 1.83 s of real time
  EXPECT_TRUE(LogoScreen::Active());
  // 125 frames make 2.08 s, so the logo has to end somewhere between 1.83 s and 2.08 s.
  Frames(15);
  EXPECT_FALSE(LogoScreen::Active());
  EXPECT_EQ(Count("screen", {{"name", "LogoScreen"}, {"shown", false}}), 1);
  EXPECT_EQ(endActions, 1);
  // The game is still paused here, so it is the end of the logo that lifts the mute, not the end
  // of the pause.
  EXPECT_FALSE(SoundManager::Mute());
  GameManager::SetPause(false);
  EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
  Frames(200);
  EXPECT_EQ(endActions, 1);  // once per run
}

TEST_F(CommonUITest, APressOnTheLogoDoesNotStartTheRunButOneOnTheTitleDoes) {
  Frames(5);
  // Both presses use the same point and the same two frames, leaving the logo as the only
  // difference between the press that is swallowed and the one that hides the title.
  auto press = [&] {
    InputState::BeginFrame();
    InputState::PointerDown({540, 300});
    engine.Step(kDt);
    InputState::BeginFrame();
    InputState::PointerUp({540, 300});
    engine.Step(kDt);
  };
  press();
  EXPECT_EQ(Count("screen", {{"name", "TitleScreen"}, {"shown", false}}), 0);
  PastLogo();
  press();
  EXPECT_EQ(Count("screen", {{"name", "TitleScreen"}, {"shown", false}}), 1);
}

TEST_F(CommonUITest, TheBackKeyClosesInternetThenCautionThenRatingThenAsksToQuitOnTheTitle) {
  PastLogo();
  int notNow = 0;
  CommonUI::ShowRateAppScreen([&] { ++notNow; });
  CommonUI::ShowCautionScreen("Head", "Body");
  CommonUI::ShowInternetCautionScreen();
  // Listed in the order in which they should close, the reverse of the order in which they were
  // opened.
  const std::vector<const Component*> chain = {
      Root().internetCautionScreen.Get(), Root().cautionScreen.Get(), Root().rateAppScreen.Get()};
  for (size_t closed = 0; closed < chain.size(); ++closed) {
    // Before each key press the first `closed` dialogs are hidden and the rest still show. With
    // closed = 1, the internet dialog is gone while the caution and rating dialogs remain.
    for (size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(Shown(chain[i]), i >= closed) << closed;
    BackKey();
  }
  for (const Component* dialog : chain) EXPECT_FALSE(Shown(dialog));
  EXPECT_EQ(notNow, 0);  // back is not "not now"
  EXPECT_FALSE(Shown(Root().exitScreen.Get()));

  BackKey();  // nothing left to close: the game's action, on the title the exit dialog
  ASSERT_TRUE(Shown(Root().exitScreen.Get()));
  EXPECT_EQ(Root().exitScreen->head->GetText(), "Quit Rail Strike?");
  EXPECT_EQ(Root().exitScreen->body->GetText(), "Would you like to quit the game?");
  EXPECT_TRUE(Shown(Root().exitScreen->noButton.Get()));
  EXPECT_FALSE(Root().OnClickBackButton());  // the exit dialog is not in the chain
  // "No" only hides the dialog. The next back key has to bring it up again, which gives the two
  // showings counted at the end.
  Root().exitScreen->noButton->Press();
  EXPECT_FALSE(Shown(Root().exitScreen.Get()));
  EXPECT_FALSE(Application::IsQuitting());
  BackKey();
  Root().exitScreen->okButton->Press();
  EXPECT_TRUE(Application::IsQuitting());
  EXPECT_EQ(Count("quit"), 1);
  EXPECT_EQ(Count("dialog", {{"name", "ExitScreen"}, {"shown", true}}), 2);
}

TEST_F(CommonUITest, TheForcedUpdateComesBackAfterOpeningTheStorePage) {
  PastLogo();
  CommonUI::ShowForceUpdateScreen();
  CautionScreen& dialog = *Root().cautionScreen;
  EXPECT_EQ(dialog.head->GetText(), "New version available");
  EXPECT_EQ(dialog.body->GetText(), "Please, update app to new version");
  EXPECT_FALSE(Shown(dialog.noButton.Get()));
  BackKey();
  EXPECT_TRUE(Shown(&dialog));
  dialog.okButton->Press();
  EXPECT_TRUE(Shown(&dialog));
  EXPECT_EQ(Urls().size(), 2u);
  // The first showing comes from the call itself, the other two follow the back key and the OK
  // press. Neither gets rid of the dialog, and the two opened URLs match those two attempts.
  EXPECT_EQ(Count("dialog", {{"name", "CautionScreen"}, {"shown", true}}), 3);
}

TEST_F(CommonUITest, CautionDialogsShowTheirTextsAndTheAdCautionNeedsANetwork) {
  PastLogo();
  CautionScreen& caution = *Root().cautionScreen;
  // Without a network the call shows nothing at all; the same call over a mobile connection opens
  // the dialog.
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  CommonUI::ShowAdCautionScreen();
  EXPECT_FALSE(Shown(&caution));
  Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  CommonUI::ShowAdCautionScreen();
  EXPECT_TRUE(Shown(&caution));
  EXPECT_EQ(caution.head->GetText(), "Is there no advertising?");
  EXPECT_EQ(caution.body->GetText(), "Sorry, Ad inventory is missing");
  caution.okButton->Press();
  EXPECT_FALSE(Shown(&caution));

  CautionScreen& internet = *Root().internetCautionScreen;
  CommonUI::ShowInternetCautionScreen();
  EXPECT_TRUE(Shown(&internet));
  EXPECT_FALSE(Shown(internet.head.Get()));
  EXPECT_FALSE(Shown(internet.body.Get()));
  EXPECT_EQ(internet.noButton.Get(), nullptr);

  // A callback may show the dialog it came from again.
  int oks = 0;
  caution.Show(
      "A", "B",
      [&] {
        ++oks;
        // This overload passes only a callback and leaves the texts alone, so the head still reads
        // "A" after the dialog returns.
        caution.Show([&] { ++oks; });
      },
      nullptr, false);
  // The dialog has to hide before it runs its callback; hiding afterwards would undo the showing
  // made inside it. The second click then runs the inner callback, which raises oks to 2 and shows
  // nothing.
  caution.OnClickOkButton();
  EXPECT_TRUE(Shown(&caution));
  EXPECT_EQ(caution.head->GetText(), "A");
  caution.OnClickOkButton();
  EXPECT_EQ(oks, 2);
  EXPECT_FALSE(Shown(&caution));
}

TEST_F(CommonUITest, CanvasHeightAndConversionsFollowTheScreen) {
  // The point is the centre of a 1080 x 1920 screen, (540, 960), moved by (100, -50). Converting
  // there and back has to return (640, 910).
  const Vector2 canvas = CommonUI::GetCanvasPosByScreenPos({540 + 100, 960 - 50, 0});
  const Vector3 back = CommonUI::GetScreenPosByCanvasPos(canvas);
  EXPECT_NEAR(back.x, 640, 1e-3);
  EXPECT_NEAR(back.y, 910, 1e-3);
  EXPECT_NEAR(canvas.x, 100, 1e-3);  // the probe sits at the centre, canvas scale 1
  EXPECT_NEAR(canvas.y, -50, 1e-3);
  auto& button = *RectTransform::Of(Root().exitScreen->okButton->GetTransform());
  const Vector2 standard = CommonUI::GetStandardCanvasPos(button);
  EXPECT_NEAR(CommonUI::CanvasToWorldPos(standard).x, button.Position().x, 1e-3);
  // The reference transform used for the conversions has to be back under the root afterwards, or
  // later conversions would start from another parent.
  EXPECT_EQ(Root().canvasPosReference->Parent(), &Root().GetTransform());

  Root().ReferenceScaler()->SetReferenceResolution({720, 1280});
  Screen::SetSize(1080, 2340);
  // The width sets the scale: 1080 / 720 = 1.5, and 2340 / 1.5 = 1560 canvas units of height.
  EXPECT_FLOAT_EQ(CommonUI::CanvasHeight(), 1560.0f);
}

}  // namespace
}  // namespace rs
