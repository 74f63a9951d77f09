#include "framework/services/GameManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/services/SoundManager.h"
#include "framework/ui/CommonUI.h"
#include "game/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/device/Application.h"
#include "platform/input/InputState.h"
#include "platform/routines/Waits.h"
#include "platform/scene/EngineComponents.h"
#include "platform/scene/SceneLoader.h"

namespace rs {
namespace {

constexpr float kDt = 1.0f / 60.0f;

/// The default scene's lifecycle manager.
class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    RegisterGameComponents();
    InputState::Reset();
    Application::ResetQuit();
    SceneLoader::Load(engine, std::string(RS_SOURCE_DIR) + "/assets/scenes/main.json",
                      std::string(RS_SOURCE_DIR) + "/assets");
  }
  void TearDown() override {
    Application::SetWantsToQuit(nullptr);
    Application::ResetQuit();
  }
  void Frame() {
    InputState::BeginFrame();
    engine.Step(kDt);
  }
  void BackKey() {
    InputState::BeginFrame();
    InputState::KeyDown(KeyCode::Escape);
    engine.Step(kDt);
    InputState::BeginFrame();
    InputState::KeyUp(KeyCode::Escape);
    engine.Step(kDt);
  }

  Engine engine;
};

TEST_F(GameManagerTest, OwnsTheCommonUIBelowItAndSurvivesSceneChanges) {
  GameManager* manager = GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetCommonUI(), CommonUI::Instance());
  EXPECT_FALSE(GameManager::PlayedTodayGame());
  EXPECT_FALSE(Application::RunInBackground());
  Frame();
  int ticks = 0;
  struct Ticker {
    static Routine Run(int* count) {
      while (true) {
        ++*count;
        co_yield nullptr;
      }
    }
  };
  GameManager::StartStaticCoroutine(Ticker::Run(&ticks));
  engine.ClearScene();
  ASSERT_EQ(GameManager::Instance(), manager);
  EXPECT_EQ(engine.Find("MainScene"), nullptr);
  const int before = ticks;
  Frame();
  EXPECT_EQ(ticks, before + 1);

  // The same scene loaded again: its managers switch themselves off.
  SceneLoader::Load(engine, std::string(RS_SOURCE_DIR) + "/assets/scenes/main.json",
                    std::string(RS_SOURCE_DIR) + "/assets");
  EXPECT_EQ(GameManager::Instance(), manager);
  EXPECT_EQ(CommonUI::Instance(), manager->GetCommonUI());
  int switchedOff = 0;
  for (auto& root : engine.Roots())
    if (root->Name() == "GameManager") switchedOff += !root->ActiveSelf();
  EXPECT_EQ(switchedOff, 1);
}

TEST_F(GameManagerTest, PauseStopsScaledWaitsAndRealTimeWaitsGoOn) {
  struct Waits {
    static Routine Scaled(bool* done) {
      co_yield WaitForSeconds(0.5f);
      *done = true;
    }
    static Routine Real(bool* done) {
      co_yield WaitForSecondsRealtime(0.5f);
      *done = true;
    }
  };
  bool scaled = false, real = false;
  GameManager::StartStaticCoroutine(Waits::Scaled(&scaled));
  GameManager::StartStaticCoroutine(Waits::Real(&real));
  GameManager::SetPause(true);
  EXPECT_TRUE(GameManager::Pause());
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);
  GameManager::SetPause(false);
  EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_TRUE(scaled);
}

TEST_F(GameManagerTest, TheBackKeyGoesToAnOpenDialogFirstAndOtherwiseToTheGamesAction) {
  Frame();  // the game sets its own action as it starts
  int actions = 0;
  GameManager::BackButtonAction = [&] { ++actions; };
  CommonUI::ShowCautionScreen("Head", "Body");
  BackKey();
  EXPECT_EQ(actions, 0);
  EXPECT_FALSE(CommonUI::Instance()->cautionScreen->GetGameObject().ActiveSelf());
  BackKey();
  EXPECT_EQ(actions, 1);
  GameManager::BackButtonAction = nullptr;
  BackKey();  // no action set: nothing
  EXPECT_EQ(actions, 1);
}

TEST_F(GameManagerTest, QuittingIsNeverVetoedAndIsTraced) {
  GameManager::RunOnStart();
  EXPECT_TRUE(GameManager::WantsToQuit());
  GameManager::QuitApplication();
  EXPECT_TRUE(Application::IsQuitting());
}

TEST_F(GameManagerTest, WithoutAManagerTheStaticRoutineHostIsRefused) {
  engine.DestroyImmediate(*engine.Find("GameManager"));
  EXPECT_EQ(GameManager::Instance(), nullptr);
  struct Empty {
    static Routine Run() { co_return; }
  };
  EXPECT_THROW(GameManager::StartStaticCoroutine(Empty::Run()), std::logic_error);
}

}  // namespace
}  // namespace rs
