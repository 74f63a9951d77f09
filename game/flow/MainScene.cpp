/*
 * Runs the game's loop between title, play and end screens by reacting to actions raised by the
 * screens and the player. Start makes the subscriptions and, a frame later, the first reset; every
 * way back to the title goes through ResetGame and then ShowTitle. The world's tally decides
 * whether a run is open, and closing it lets only one end signal through.
 */
#include "game/flow/MainScene.h"

#include "framework/services/GameManager.h"
#include "framework/services/PlayerPrefsManager.h"
#include "framework/ui/CommonUI.h"
#include "game/combat/Player.h"
#include "platform/core/GameObject.h"

namespace rs {

void MainScene::Awake() {
  // A duplicate stops here, before it looks for a world or screens of its own.
  if (!EngineSingleton<MainScene>::Claim(*this)) return;
  world = GetGameObject().GetComponentInChildren<World>();
  mainUI = GetGameObject().GetComponentInChildren<MainUI>();
}

void MainScene::Start() {
  mainUI->MainScreen()->ClickStartButtonAction.Add(*this, [this] { OnClickStart(); });
  world->GetPlayer()->FinishAction.Add(*this, [this] { OnPlayerFinish(); });
  world->GetPlayer()->DieAction.Add(*this, [this] { OnPlayerDie(); });
  mainUI->GetWinScreen()->NextButtonAction.Add(*this, [this] { OnClickNext(); });
  mainUI->GetLoseScreen()->NextButtonAction.Add(*this, [this] { OnClickNext(); });
  if (PauseScreen* pause = mainUI->GetPauseScreen())
    pause->QuitAction.Add(*this, [this] { OnQuitToTitle(); });
  GameManager::BackButtonAction = [] {
    // Looks the controller up on each press instead of capturing this, because the action is
    // static and may outlive the scene.
    if (MainScene* scene = Instance()) scene->OnBackKey();
  };
  StartCoroutine(StartRoutine());
}

Routine MainScene::StartRoutine() {
  co_yield nullptr;
  ResetGame();
  ShowTitle();
}

void MainScene::ResetGame() {
  world->Init();
  mainUI->Init();
}

void MainScene::ShowTitle() { mainUI->MainScreen()->Show(); }

void MainScene::OnClickStart() {
  SetScreenShown(*mainUI->MainScreen(), false);
  world->StartGame();
}

bool MainScene::PauseByBackKey() {
  PauseScreen* pause = mainUI ? mainUI->GetPauseScreen() : nullptr;
  if (!pause) return false;
  // Resuming is tried before the tally is looked at, so the back key can lift a shown pause
  // whatever state the run is in.
  if (pause->Shown()) {
    pause->Resume();
    return true;
  }
  if (!world || !world->Tally().IsOpen()) return false;
  pause->Show();
  return true;
}

void MainScene::OnQuitToTitle() {
  ResetGame();
  ShowTitle();
}

void MainScene::OnBackKey() {
  // The order sets the priority: pause first, then open settings on the title, and the exit dialog
  // only when neither used the key.
  if (PauseByBackKey()) return;
  TitleScreen* title = mainUI ? mainUI->MainScreen() : nullptr;
  if (!title || !title->GetGameObject().ActiveInHierarchy()) return;
  if (title->CloseSettings()) return;
  if (CommonUI::Instance()) CommonUI::ShowExitScreen();
}

void MainScene::AskForRating() {
  // Once a day at most, and never again once the user has rated.
  if (!CommonUI::Instance() || PlayerPrefsManager::RateApp() || PlayerPrefsManager::TodayRateApp())
    return;
  // Stored before the dialog shows, so the request counts for today whatever the user answers.
  PlayerPrefsManager::SetTodayRateApp(true);
  CommonUI::ShowRateAppScreen(nullptr);
}

// The first of finish and death decides the run; later end signals (a dead player riding on to
// its path's end, an enemy attacking after the win) change no screen and no count.
void MainScene::OnPlayerFinish() {
  // Close succeeds only for the first end signal of a run; after a death has closed the tally, a
  // finish returns here and lastRunWon stays false.
  if (!world->Tally().Close()) return;
  lastRunWon = true;
  if (Stage* stage = world->GetStage()) stage->TouchGoal();
  SetScreenShown(*mainUI->GetPlayScreen(), false);
  mainUI->GetWinScreen()->Show();
}

void MainScene::OnPlayerDie() {
  if (!world->Tally().Close()) return;
  lastRunWon = false;
  SetScreenShown(*mainUI->GetPlayScreen(), false);
  mainUI->GetLoseScreen()->Show();
  // Raised after the tally check, so listeners such as the death feedback hear of one death per
  // run.
  if (RunLostAction) RunLostAction.Invoke();
}

void MainScene::OnClickNext() {
  ResetGame();
  ShowTitle();
  // lastRunWon still holds the finished run's result here, as ResetGame doesn't clear it. The
  // request comes last, once the title is up.
  if (lastRunWon) AskForRating();
}

}  // namespace rs
