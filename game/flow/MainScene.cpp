#include "game/flow/MainScene.h"

#include "game/combat/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"

namespace rs {

Handle<MainScene> MainScene::instance_;

void MainScene::Awake() {
  if (instance_ && instance_.Get() != this) {
    GetGameObject().SetActive(false);
    return;
  }
  instance_ = this;
  world = GetGameObject().GetComponentInChildren<World>();
  mainUI = GetGameObject().GetComponentInChildren<MainUI>();
}

void MainScene::Start() {
  mainUI->MainScreen()->ClickStartButtonAction.Add(*this, [this] { OnClickStart(); });
  world->GetPlayer()->FinishAction.Add(*this, [this] { OnPlayerFinish(); });
  world->GetPlayer()->DieAction.Add(*this, [this] { OnPlayerDie(); });
  mainUI->GetWinScreen()->NextButtonAction.Add(*this, [this] { OnClickNext(); });
  mainUI->GetLoseScreen()->NextButtonAction.Add(*this, [this] { OnClickNext(); });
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

void MainScene::OnPlayerFinish() {
  SetScreenShown(*mainUI->GetPlayScreen(), false);
  mainUI->GetWinScreen()->Show();
}

void MainScene::OnPlayerDie() {
  if (Trace::Enabled()) Trace::Emit("player_die");
  SetScreenShown(*mainUI->GetPlayScreen(), false);
  mainUI->GetLoseScreen()->Show();
}

void MainScene::OnClickNext() {
  ResetGame();
  ShowTitle();
}

}  // namespace rs
