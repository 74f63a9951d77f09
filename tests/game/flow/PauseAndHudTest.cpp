// The play of the default stage as a phone game has it: a small display of the run while it is
// on, and the back key (or the display's pause button) pausing the run.

#include <gtest/gtest.h>

#include <string>

#include "framework/services/GameManager.h"
#include "game/combat/Enemy.h"
#include "game/flow/MainScene.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/GameScenes.h"

namespace rs {
namespace {

const std::string kCanvas = "MainScene/MainUI/Canvas/";
const std::string kHud = kCanvas + "RunHud/Content";
const std::string kPause = kCanvas + "PauseScreen";

class PauseAndHudTest : public test::DefaultScene {
 protected:
  void SetUp() override {
    DefaultScene::SetUp();
    Load(engine);
    PastLogo();
  }
  void TearDown() override {
    GameManager::SetPause(false);
    DefaultScene::TearDown();
  }
  World& TheWorld() { return *MainScene::GetWorld(); }
  Vector3 PlayerAt() { return TheWorld().GetPlayer()->GetTransform().Position(); }
  std::string EnemiesShown() {
    return engine.Find(kHud + "/Enemies")->GetComponent<Text>()->GetText();
  }
  int Shots() const { return Count("shot"); }
};

// Shown from the press that starts the run to its end, counting the enemies left and filling
// its bar as the player rides; presses in the middle of the screen still shoot.
TEST_F(PauseAndHudTest, TheHudShowsWhileTheRunIsOnWithEnemiesLeftAndProgress) {
  EXPECT_FALSE(Shown(kHud)) << "not over the title";
  Tap({540, 960});
  ASSERT_TRUE(TheWorld().Tally().IsOpen());
  Frame();
  EXPECT_TRUE(Shown(kHud));
  EXPECT_EQ(EnemiesShown(), "Enemies 9");
  RectTransform& fill = *RectTransform::Of(engine.Find(kHud + "/Progress/Fill")->GetTransform());
  float before = fill.AnchorMax().x;
  for (int i = 0; i < 60; ++i) {
    Frame();
    EXPECT_GE(fill.AnchorMax().x, before);
    before = fill.AnchorMax().x;
  }
  EXPECT_GT(before, 0.0f);
  EXPECT_LT(before, 1.0f);
  EXPECT_FLOAT_EQ(before, TheWorld().GetPlayer()->PathProgress());

  const int shots = Shots();
  Tap({540, 700});
  EXPECT_EQ(Shots(), shots + 1) << "the display takes no presses";

  std::vector<Enemy*> enemies;
  engine.Find("MainScene/World/Stage")->GetComponentsInChildren(enemies, true);
  ASSERT_FALSE(enemies.empty());
  enemies.front()->Die();
  Frame();
  EXPECT_EQ(EnemiesShown(), "Enemies 8");

  TheWorld().GetPlayer()->Die();  // the run is lost
  Frame();
  EXPECT_TRUE(Shown(kCanvas + "LoseScreen"));
  EXPECT_FALSE(Shown(kHud));
}

// The back key pauses the run: scaled time stops and the player stands still; the key again, or
// "Resume", lets it ride on; "Quit to title" drops the run and resets the stage. Presses still
// reach the player's camera while paused, as on every screen.
TEST_F(PauseAndHudTest, TheBackKeyPausesTheRunAndResumeOrQuitEndThePause) {
  BackKey();
  EXPECT_FALSE(Shown(kPause)) << "on the title the key asks whether to quit";
  EXPECT_TRUE(Shown("GameManager/CommonUI/ExitScreen"));
  TapOn("GameManager/CommonUI/ExitScreen/Panel/NoButton");
  Tap({540, 960});
  Frames(30);

  BackKey();
  ASSERT_TRUE(Shown(kPause));
  EXPECT_TRUE(GameManager::Pause());
  EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
  EXPECT_EQ(Count("screen", {{"name", "PauseScreen"}, {"shown", true}}), 1);
  const Vector3 held = PlayerAt();
  Frames(60);
  EXPECT_EQ(PlayerAt(), held);
  const int shots = Shots();
  Tap({540, 250});  // on the dimmed backdrop below the panel
  EXPECT_EQ(Shots(), shots + 1) << "presses reach the player's camera on every screen";
  EXPECT_TRUE(Shown(kPause));
  EXPECT_TRUE(TheWorld().Tally().IsOpen());

  BackKey();
  EXPECT_FALSE(Shown(kPause));
  EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
  Frames(10);
  EXPECT_NE(PlayerAt(), held);

  TapOn(kHud + "/PauseButton");
  ASSERT_TRUE(Shown(kPause));
  TapOn(kPause + "/Panel/ResumeButton");
  EXPECT_FALSE(Shown(kPause));
  EXPECT_FALSE(GameManager::Pause());

  BackKey();
  ASSERT_TRUE(Shown(kPause));
  TapOn(kPause + "/Panel/QuitButton");
  EXPECT_FALSE(Shown(kPause));
  EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
  EXPECT_TRUE(Shown(kCanvas + "TitleScreen"));
  EXPECT_FALSE(TheWorld().Tally().IsOpen());
  EXPECT_FALSE(Shown("GameManager/CommonUI/RateAppScreen"));
  Frame();
  EXPECT_FALSE(Shown(kHud));
  EXPECT_EQ(TheWorld().GetPlayer()->PathProgress(), 0.0f) << "back at the path's start";

  Tap({540, 960});  // and the next run starts as from a fresh title
  EXPECT_TRUE(TheWorld().Tally().IsOpen());
}

// Hidden however it goes, the pause lifts: a paused scene that is switched off does not leave
// the game stopped.
TEST_F(PauseAndHudTest, APauseScreenSwitchedOffLiftsThePause) {
  Tap({540, 960});
  BackKey();
  ASSERT_TRUE(Shown(kPause));
  engine.Find(kCanvas.substr(0, kCanvas.size() - 1))->SetActive(false);
  EXPECT_FALSE(GameManager::Pause());
  EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
}

}  // namespace
}  // namespace rs
