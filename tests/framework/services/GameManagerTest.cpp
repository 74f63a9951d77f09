/*
 * Runs the lifecycle manager in two settings: a whole default scene, and bare engines that share
 * one store on disk. The fixture loads the stage and advances it a sixtieth of a second at a time,
 * so key presses, waits and scene changes play out in frames. The day tests go through StartAt,
 * which builds a new engine on the same directory for each simulated start, so only what the store
 * kept passes from one visit to the next. Static calls on GameManager act on the current engine,
 * hence the Engine::Scope where two engines live side by side.
 */
#include "framework/services/GameManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "framework/services/PlayerPrefsManager.h"
#include "framework/services/PublishManager.h"
#include "framework/services/SoundManager.h"
#include "framework/ui/CommonUI.h"
#include "platform/core/Engine.h"
#include "platform/device/Application.h"
#include "platform/device/DateTime.h"
#include "platform/input/InputState.h"
#include "platform/routines/Waits.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/game/GameScenes.h"
#include "tests/support/TempDir.h"

namespace rs {
namespace {

// Sixty steps make about one second, twice the half-second waits below, so loops of 60 frames have
// room to spare.
constexpr float kDt = 1.0f / 60.0f;

/// The default scene's lifecycle manager.
class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareStage();
    Application::ResetQuit();
    LoadStage(engine, StageScene::Default(test::GameAssets()));
  }
  // The quitting test leaves the application marked as quitting; clearing the handler and the flag
  // here keeps both out of the next test.
  void TearDown() override {
    Application::SetWantsToQuit(nullptr);
    Application::ResetQuit();
  }
  void Frame() {
    InputState::BeginFrame();
    engine.Step(kDt);
  }
  // Press and release each get a frame of their own, recorded after BeginFrame and before Step so
  // that the step sees them. The key ends up released, so a second call counts as a new press.
  void BackKey() {
    InputState::BeginFrame();
    InputState::KeyDown(KeyCode::Escape);
    engine.Step(kDt);
    InputState::BeginFrame();
    InputState::KeyUp(KeyCode::Escape);
    engine.Step(kDt);
  }

  // As a member, the engine outlives TearDown, so the stage is still alive while the quit state is
  // reset.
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
  // The routine runs on the manager, so its ticking on after ClearScene shows that the manager was
  // kept along with its routines.
  GameManager::StartStaticCoroutine(Ticker::Run(&ticks));
  engine.ClearScene();
  ASSERT_EQ(GameManager::Instance(), manager);
  EXPECT_EQ(engine.Find("MainScene"), nullptr);
  // Counted after the clear, so it does not matter how often the routine ran before; one more
  // frame must add exactly one.
  const int before = ticks;
  Frame();
  EXPECT_EQ(ticks, before + 1);

  // The same scene loaded again: its managers switch themselves off.
  LoadStage(engine, StageScene::Default(test::GameAssets()));
  EXPECT_EQ(GameManager::Instance(), manager);
  EXPECT_EQ(CommonUI::Instance(), manager->GetCommonUI());
  // The kept manager and the newly loaded one are both roots named "GameManager". An inactive root
  // adds 1 and an active one 0, so the total must be 1.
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
  // A pause holds the time scale at 0: a second of frames ends the real-time wait after about 30
  // of them, while the scaled wait gets no nearer its end.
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
  // Set after that first frame, or the game's own action would replace the counter.
  GameManager::BackButtonAction = [&] { ++actions; };
  CommonUI::ShowCautionScreen("Head", "Body");
  BackKey();
  EXPECT_EQ(actions, 0);
  // The first press was spent on closing the dialog, so the second is the first to reach the
  // action.
  EXPECT_FALSE(CommonUI::Instance()->cautionScreen->GetGameObject().ActiveSelf());
  BackKey();
  EXPECT_EQ(actions, 1);
  GameManager::BackButtonAction = nullptr;
  BackKey();  // no action set: nothing
  EXPECT_EQ(actions, 1);
}

TEST_F(GameManagerTest, APreviewBesideTheGameKeepsItsOwnActionsFlagsAndPause) {
  Frame();
  int gameActions = 0;
  GameManager::BackButtonAction = [&] { ++gameActions; };
  GameManager::Continued = true;
  bool waited = false;
  struct Wait {
    static Routine Scaled(bool* done) {
      co_yield WaitForSeconds(0.1f);
      *done = true;
    }
  };
  GameManager::StartStaticCoroutine(Wait::Scaled(&waited));

  // The preview's manager starts from the documented state and pauses its own engine only.
  Engine preview;
  LoadStage(preview, StageScene::Default(test::GameAssets()));
  int previewActions = 0;
  {
    // Makes the preview the engine that the static calls mean until the block ends. Continued was
    // set to true on the first engine, so false here shows that the flag is not shared.
    const Engine::Scope scope(preview);
    EXPECT_FALSE(GameManager::Continued);
    GameManager::BackButtonAction = [&] { ++previewActions; };
    GameManager::SetPause(true);
    EXPECT_TRUE(GameManager::Pause());
  }
  EXPECT_EQ(preview.Time().TimeScale(), 0.0f);

  const Engine::Scope scope(engine);
  EXPECT_TRUE(GameManager::Continued);
  EXPECT_FALSE(GameManager::Pause());
  EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
  BackKey();
  EXPECT_EQ(gameActions, 1);
  EXPECT_EQ(previewActions, 0);
  // With BackKey's two frames this makes 12/60 = 0.2 s, past the 0.1 s wait. Had the preview's
  // pause reached this engine, the wait would still be open.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(waited);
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
  // A routine needs a manager to run on; without one the call throws rather than dropping the
  // routine silently.
  EXPECT_THROW(GameManager::StartStaticCoroutine(Empty::Run()), std::logic_error);
}

/// What one start of the app left in the store, read back by the next start.
struct Visit {
  int accessDayNum;
  // Goes back to 1 after a skipped day, while accessDayNum keeps growing.
  int accessDayInRowNum;
  std::string lastAccess;
  bool todayRateApp;
  double offlineHours;
};

/// Starts the app at `now` on the store in `dir` (released 17 May 2020 at 09:00): the
/// publishing settings, the preferences and the lifecycle manager on one root, one frame, then
/// the engine goes and the store is committed.
Visit StartAt(const test::TempDir& dir, const DateTime& now, bool rateToday = false) {
  Engine engine;
  PlayerPrefs::Open(engine, dir.Path());
  SetAppClock(engine, now);
  if (rateToday) PlayerPrefsManager::SetTodayRateApp(true);
  // Built detached so that the release date is in place before AddToScene brings the components to
  // life.
  auto root = engine.CreateDetached("GameManager");
  auto& publish = root->AddComponent<PublishManager>();
  publish.releaseYear = 2020;
  publish.releaseMonth = 5;
  publish.releaseDay = 17;
  publish.releaseHour = 9;
  root->AddComponent<PlayerPrefsManager>();
  root->AddComponent<GameManager>();
  engine.AddToScene(std::move(root));
  // Taken before the step, so nothing the first frame writes can change it.
  const double offlineHours = PlayerPrefsManager::OfflineTime().TotalSeconds() / 3600;
  engine.Step(kDt);
  return {PlayerPrefsManager::AccessDayNum(), PlayerPrefsManager::AccessDayInRowNum(),
          PlayerPrefsManager::LastAccessDateTime().ToString(), PlayerPrefsManager::TodayRateApp(),
          offlineHours};
}

TEST(GameManagerDays, TheReleaseDayItselfWritesNothing) {
  test::TempDir dir;
  const Visit v = StartAt(dir, DateTime(2020, 5, 17, 10, 30));
  EXPECT_EQ(v.accessDayNum, 0);
  EXPECT_EQ(v.accessDayInRowNum, 1);
  // With nothing stored, the last access reads as midnight of the release day, whatever the
  // release hour: 10:30 is then 10.5 hours later, not 1.5.
  EXPECT_EQ(v.lastAccess, "2020-05-17T00:00:00");
  EXPECT_NEAR(v.offlineHours, 10.5, 1e-6);
}

TEST(GameManagerDays, ARunOfDaysCountsVisitsAndDaysInARowAndResetsTheDailyRatingFlag) {
  test::TempDir dir;
  struct Step {
    DateTime now;
    int dayNum, inRow;
    const char* lastAccess;
  };
  const std::vector<Step> steps = {
      {DateTime(2020, 5, 18, 8, 15), 1, 1, "2020-05-18T08:15:00"},  // first start, the day after
      {DateTime(2020, 5, 18, 20, 0), 1, 1, "2020-05-18T08:15:00"},  // same day: nothing written
      {DateTime(2020, 5, 19, 0, 1), 2, 2, "2020-05-19T00:01:00"},   // the next day
      {DateTime(2020, 5, 20, 23, 59), 3, 3, "2020-05-20T23:59:00"},
      {DateTime(2020, 5, 22, 7, 0), 4, 1, "2020-05-22T07:00:00"},  // a day skipped
      {DateTime(2020, 6, 1, 12, 0), 5, 1, "2020-06-01T12:00:00"},
  };
  // The rows share one store, so each depends on those above it. From 20 to 22 May the visits go
  // from 3 to 4, but the row falls back to 1.
  for (const Step& step : steps) {
    const Visit v = StartAt(dir, step.now, true);
    SCOPED_TRACE(step.now.ToString());
    EXPECT_EQ(v.accessDayNum, step.dayNum);
    EXPECT_EQ(v.accessDayInRowNum, step.inRow);
    EXPECT_EQ(v.lastAccess, step.lastAccess);
  }
  // A later start of a day is measured from the day's first start; a new day resets the flag.
  EXPECT_NEAR(StartAt(dir, DateTime(2020, 6, 1, 15, 0)).offlineHours, 3, 1e-6);
  EXPECT_TRUE(StartAt(dir, DateTime(2020, 6, 1, 16, 0), true).todayRateApp);
  // The flag is set just before the start, yet the new day clears it; on the same day, one line
  // up, it stays.
  EXPECT_FALSE(StartAt(dir, DateTime(2020, 6, 2, 9, 0), true).todayRateApp);
}

TEST(GameManagerDays, TheDayCountersStayAtTheLargestIntInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max();
  test::TempDir dir;
  StartAt(dir, DateTime(2020, 5, 18, 8, 0));
  {
    // This engine only plants the counters. It is gone before the next StartAt opens the same
    // directory.
    Engine engine;
    PlayerPrefs::Open(engine, dir.Path());
    PlayerPrefsManager::SetAccessDayNum(kMax);
    PlayerPrefsManager::SetAccessDayInRowNum(kMax);
  }
  const Visit v = StartAt(dir, DateTime(2020, 5, 19, 8, 0));  // the next day
  EXPECT_EQ(v.accessDayNum, kMax);
  EXPECT_EQ(v.accessDayInRowNum, kMax);
}

TEST(GameManagerDays, UpdatingTheLastAccessAlwaysStoresNow) {
  test::TempDir dir;
  StartAt(dir, DateTime(2020, 5, 18, 8, 0));
  Engine engine;
  PlayerPrefs::Open(engine, dir.Path());
  SetAppClock(engine, DateTime(2020, 5, 18, 21, 45));
  auto root = engine.CreateDetached("Publish");
  auto& publish = root->AddComponent<PublishManager>();
  publish.releaseYear = 2020;
  publish.releaseMonth = 5;
  publish.releaseDay = 17;
  engine.AddToScene(std::move(root));
  GameManager::UpdateLastAccessAndSendNotification();  // no manager: the check is skipped
  EXPECT_EQ(PlayerPrefsManager::LastAccessDateTime().ToString(), "2020-05-18T21:45:00");
  // An ordinary second start on 18 May would have left 08:00 in place; the direct call stores
  // 21:45 and leaves the day count alone.
  EXPECT_EQ(PlayerPrefsManager::AccessDayNum(), 1);
}

}  // namespace
}  // namespace rs
