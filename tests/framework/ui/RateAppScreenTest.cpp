/*
 * Checks the rating dialog of the default stage, from tapping stars to what follows a submitted
 * rating. Depending on the stars, submitting either opens the store page or asks whether to send
 * feedback by mail. The fixture waits for the logo to go, opens the screen with a counting "not
 * now" action and collects opened URLs from the trace.
 */
#include "framework/ui/RateAppScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/services/PlayerPrefsManager.h"
#include "framework/ui/CommonUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/game/GameScenes.h"

namespace rs {
namespace {

/// The rate-the-app screen of the default scene, shown once the logo has gone.
class RateAppScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareStage();
    // Fixed device strings, because the mail test compares the whole link and both appear in its
    // body.
    Application::SetDeviceModel("Pixel 7");
    Application::SetOperatingSystem("Android OS 14 / API-34");
    Trace::SetSink([this](const std::string& line) {
      auto e = nlohmann::json::parse(line);
      if (e["ev"] == "open_url") urls.push_back(e["url"]);
    });
    LoadStage(engine, StageScene::Default(test::GameAssets()));
    for (int i = 0; i < 200 && LogoScreen::Active(); ++i) engine.Step(1.0f / 60);
    screen = CommonUI::Instance()->rateAppScreen.Get();
    box = screen->rateAppBox.Get();
    CommonUI::ShowRateAppScreen([this] { ++notNow; });
    engine.Step(1.0f / 60);  // the stars' first frame
  }
  // The sink writes to urls, which is destroyed before engine, so it is removed first.
  void TearDown() override { Trace::SetSink(nullptr); }

  // Adds up the stars' flags, so the result is the number of lit stars.
  int Lit() const {
    int lit = 0;
    for (auto& star : box->rateStars) lit += star->rate;
    return lit;
  }
  // Takes the star as the user counts it, from 1; the button list starts at 0.
  void Star(int n) { box->rateStarButtons[static_cast<size_t>(n - 1)]->Press(); }
  bool Shown(const GameObject* o) const { return o && o->ActiveInHierarchy(); }

  Engine engine;
  RateAppScreen* screen = nullptr;
  RateAppBox* box = nullptr;
  int notNow = 0;
  std::vector<std::string> urls;
};

TEST_F(RateAppScreenTest, SubmitWaitsForAStarAndTheLastStarTappedSetsTheRating) {
  EXPECT_TRUE(Shown(&screen->GetGameObject()));
  EXPECT_FALSE(Shown(screen->sendEmailBox.Get()));
  EXPECT_FALSE(box->submitButton->Interactable());
  EXPECT_FLOAT_EQ(box->submitText->GetColor().a, 0.33f);
  Star(3);
  EXPECT_EQ(Lit(), 3);
  EXPECT_TRUE(box->submitButton->Interactable());
  EXPECT_FLOAT_EQ(box->submitText->GetColor().a, 1.0f);
  // After three stars, index 1 is the second star, lit and without its border; index 3 is the
  // fourth, unlit and with its border.
  EXPECT_FALSE(Shown(box->rateStars[1]->border.Get()));
  EXPECT_TRUE(Shown(box->rateStars[3]->border.Get()));
  // Tapping a lower star lowers the rating; it does not add to the three already lit.
  Star(1);
  EXPECT_EQ(Lit(), 1);
  EXPECT_TRUE(box->rateStars[0]->rate);
  // One star leads to the feedback question and opens no URL, yet the app already counts as rated.
  box->submitButton->Press();
  EXPECT_TRUE(PlayerPrefsManager::RateApp());
  EXPECT_FALSE(Shown(&box->GetGameObject()));
  EXPECT_TRUE(Shown(screen->sendEmailBox.Get()));
  EXPECT_TRUE(urls.empty());
}

TEST_F(RateAppScreenTest, FourStarsOpenTheStorePageAndHideTheScreen) {
  // Four stars skip the feedback question: one URL is opened and the whole screen closes.
  Star(4);
  box->submitButton->Press();
  EXPECT_TRUE(PlayerPrefsManager::RateApp());
  EXPECT_EQ(urls.size(), 1u);
  EXPECT_FALSE(Shown(&screen->GetGameObject()));
}

TEST_F(RateAppScreenTest, TheFeedbackMailLinkCarriesTheDeviceAndEscapesSpacesAsPercent20) {
  Star(2);
  box->submitButton->Press();
  screen->yesButton->Press();
  ASSERT_EQ(urls.size(), 1u);
  const std::string expectedBody =
      "Device%20Model%20%3A%20Pixel%207%0A%0ADevice%20OS%20%3A%20Android%20OS%2014%20%2F%20API-34"
      "%0A%0A______%0A%0ATell%20us%20what%20you%20didn%27t%20like%20%3A%20%0A%0A";
  EXPECT_EQ(urls[0], "mailto:" + std::string(RateAppScreen::kDefaultMailAddress) +
                         "?subject=Rail Strike Issue&body=" + expectedBody);
  // A plus sign stands for a space only in form encoding; in a mail link it would appear as a
  // literal plus.
  EXPECT_EQ(urls[0].find('+'), std::string::npos);
  EXPECT_EQ(screen->MailSubject(), "Rail Strike Issue");
  EXPECT_FALSE(Shown(&screen->GetGameObject()));
}

TEST_F(RateAppScreenTest, NotNowRunsTheCallersActionAndBackDoesNot) {
  box->notNowButton->Press();
  EXPECT_EQ(notNow, 1);
  EXPECT_FALSE(Shown(&screen->GetGameObject()));
  // "Not now" leaves the app unrated, unlike a submitted rating.
  EXPECT_FALSE(PlayerPrefsManager::RateApp());

  CommonUI::ShowRateAppScreen([this] { ++notNow; });
  EXPECT_EQ(Lit(), 0);  // every showing starts from no star
  screen->OnClickBackButton();
  // The count stays at 1: back closes the screen without running the action passed in.
  EXPECT_EQ(notNow, 1);
  EXPECT_FALSE(Shown(&screen->GetGameObject()));

  // Back on the feedback question answers no.
  CommonUI::ShowRateAppScreen(nullptr);
  Star(1);
  box->submitButton->Press();
  ASSERT_TRUE(Shown(screen->sendEmailBox.Get()));
  screen->OnClickBackButton();
  EXPECT_FALSE(Shown(&screen->GetGameObject()));
  // Closing the feedback question with back opens no mail link.
  EXPECT_TRUE(urls.empty());
}

}  // namespace
}  // namespace rs
