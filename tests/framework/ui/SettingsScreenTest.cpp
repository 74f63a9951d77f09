#include "framework/ui/SettingsScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/services/PlayerPrefsManager.h"
#include "framework/services/PublishManager.h"
#include "framework/services/SoundManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "tests/game/GameScenes.h"
#include "tests/support/TempDir.h"

namespace rs {
namespace {

const std::string kTitle = "MainScene/MainUI/Canvas/TitleScreen";
const std::string kSettings = kTitle + "/SettingsScreen";
const std::string kPanel = kSettings + "/Panel";
const std::string kInternet = "GameManager/CommonUI/InternetCautionScreen";

class SettingsScreenTest : public test::DefaultScene {
 protected:
  void SetUp() override {
    DefaultScene::SetUp();
    Load(engine);
  }
  SettingsScreen& Settings() { return *engine.Find(kSettings)->GetComponent<SettingsScreen>(); }
  int RunsStarted() const { return Count("screen", {{"name", "TitleScreen"}, {"shown", false}}); }
};

TEST_F(SettingsScreenTest, TheGearOpensItWithoutStartingTheRunAndTheBackdropOrBackKeyClosesIt) {
  PastLogo();
  TapOn(kTitle + "/SettingsButton");
  EXPECT_TRUE(Shown(kSettings));
  EXPECT_TRUE(Shown(kTitle));
  TapOn(kPanel + "/Head");  // the panel itself, not a button: nothing happens
  EXPECT_TRUE(Shown(kSettings));
  Tap({540, 150});  // the dimmed backdrop below the panel
  EXPECT_FALSE(Shown(kSettings));
  EXPECT_EQ(RunsStarted(), 0);

  TapOn(kTitle + "/SettingsButton");
  ASSERT_TRUE(Shown(kSettings));
  BackKey();
  EXPECT_FALSE(Shown(kSettings));
  EXPECT_EQ(Count("dialog", {{"name", "ExitScreen"}, {"shown", true}}), 0);
  EXPECT_EQ(Count("screen", {{"name", "SettingsScreen"}, {"shown", false}}), 2);
  EXPECT_EQ(RunsStarted(), 0);

  Tap({540, 960});  // with the panel closed a press on the title starts the run again
  EXPECT_EQ(RunsStarted(), 1);
}

TEST_F(SettingsScreenTest, TwoSoundTapsFlipTheStoredSwitchAndIconAndBack) {
  PastLogo();
  TapOn(kTitle + "/SettingsButton");
  Image& icon = *engine.Find(kPanel + "/SoundButton/Icon")->GetComponent<Image>();
  ASSERT_TRUE(PlayerPrefsManager::SoundState());
  TapOn(kPanel + "/SoundButton");
  EXPECT_FALSE(PlayerPrefsManager::SoundState());
  EXPECT_TRUE(SoundManager::Mute());
  EXPECT_EQ(icon.GetSprite(), Settings().SoundOff);
  TapOn(kPanel + "/SoundButton");
  EXPECT_TRUE(PlayerPrefsManager::SoundState());
  EXPECT_FALSE(SoundManager::Mute());
  EXPECT_EQ(icon.GetSprite(), Settings().SoundOn);
}

// Sound stored off at an earlier launch: the screen opens showing it off, whatever icon the
// scene was authored with, and the first press turns sound on.
TEST_F(SettingsScreenTest, OpensWithTheIconOfTheStoredSoundState) {
  PlayerPrefsManager::SetSoundState(false);
  PastLogo();
  TapOn(kTitle + "/SettingsButton");
  Image& icon = *engine.Find(kPanel + "/SoundButton/Icon")->GetComponent<Image>();
  EXPECT_EQ(icon.GetSprite(), Settings().SoundOff);
  TapOn(kPanel + "/SoundButton");
  EXPECT_TRUE(PlayerPrefsManager::SoundState());
  EXPECT_EQ(icon.GetSprite(), Settings().SoundOn);
}

TEST_F(SettingsScreenTest, SocialButtonsOpenTheirPagesOnlineAndTheNoInternetDialogOffline) {
  PastLogo();
  TapOn(kTitle + "/SettingsButton");
  TapOn(kPanel + "/FacebookButton");
  TapOn(kPanel + "/InstagramButton");
  TapOn(kPanel + "/TwitterButton");
  EXPECT_EQ(Urls(), (std::vector<std::string>{PublishManager::FacebookPage(),
                                              PublishManager::InstagramPage(),
                                              PublishManager::TwitterPage()}));
  EXPECT_FALSE(Shown(kInternet));

  Application::SetInternetReachability(NetworkReachability::NotReachable);
  TapOn(kPanel + "/TwitterButton");
  EXPECT_EQ(Urls().size(), 3u);
  EXPECT_TRUE(Shown(kInternet));
  BackKey();  // the dialog takes the key; the settings stay open under it
  EXPECT_FALSE(Shown(kInternet));
  EXPECT_TRUE(Shown(kSettings));
  EXPECT_EQ(RunsStarted(), 0);
}

/// The default scene with its preferences in a file, as a launch of the app has them.
class SettingsScreenStoreTest : public test::DefaultScene {
 protected:
  void SetUp() override {
    DefaultScene::SetUp();
    Load(engine, dir.Path());
  }
  test::TempDir dir;
};

TEST_F(SettingsScreenStoreTest, TheSoundSwitchIsStoredForTheNextLaunch) {
  PastLogo();
  TapOn(kTitle + "/SettingsButton");
  TapOn(kPanel + "/SoundButton");
  Frame();  // the store commits at the end of a frame
  Engine next;
  PlayerPrefs::Open(next, dir.Path());
  Engine::Scope scope(next);
  EXPECT_FALSE(PlayerPrefsManager::SoundState());
}

}  // namespace
}  // namespace rs
