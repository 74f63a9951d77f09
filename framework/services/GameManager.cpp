/*
 * Runs the application's lifecycle around a single claimed manager: start-up, the daily visit
 * bookkeeping, pause, the back key and quitting. Awake resets the per-engine state, measures the
 * offline time and hooks the logo's end; Start then runs the day check, and Update watches the
 * back key. The order matters, because the day check replaces the stored last access that the
 * offline time is measured from. Visit counts go to PlayerPrefsManager, while flags and actions
 * stay in the engine's StaticState.
 */
#include "framework/services/GameManager.h"

#include <stdexcept>

#include "framework/services/PlayerPrefsManager.h"
#include "framework/services/SoundManager.h"
#include "framework/ui/CommonUI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceState.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/device/DateTime.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"

namespace rs {

bool GameManager::Pause() {
  static const StaticState neutral;
  return StaticStates::Read("GameManager::Pause", neutral).pause;
}

// When no state can be chosen, the call does nothing and leaves the time scale alone too, so flag
// and scale stay in step.
void GameManager::SetPause(bool value) {
  StaticState* state = StaticStates::For("GameManager::SetPause");
  if (!state) return;
  state->pause = value;
  if (Engine* engine = Engine::Current()) engine->Time().SetTimeScale(value ? 0.0f : 1.0f);
}

bool GameManager::PlayedTodayGame() {
  static const StaticState neutral;
  return StaticStates::Read("GameManager::PlayedTodayGame", neutral).playedTodayGame;
}

RoutineHandle GameManager::StartStaticCoroutine(Routine routine) {
  GameManager* manager = Instance();
  if (!manager)
    throw std::logic_error("GameManager::StartStaticCoroutine: no game manager has been created");
  return manager->StartCoroutine(std::move(routine));
}

void GameManager::QuitApplication() {
  if (Trace::Enabled()) Trace::Emit("quit");
  Application::Quit();
}

// The day check comes first because the next line overwrites the last access it relies on. Without
// a live manager, only the access time is stored.
void GameManager::UpdateLastAccessAndSendNotification() {
  if (GameManager* manager = Instance()) manager->CheckNextDay();
  PlayerPrefsManager::UpdateLastAccess();
}

void GameManager::RunOnStart() { Application::SetWantsToQuit(&GameManager::WantsToQuit); }

void GameManager::Awake() {
  if (!EngineSingleton<GameManager>::Claim(*this)) return;
  // A new run starts from the documented state; another engine's manager keeps its own.
  StaticState& state = StaticStates::Of(GetEngine());
  // Flags and actions are cleared so that none set in an earlier run of this engine reaches the
  // new one; pause and gameMode keep their values.
  state.continued = state.playing = state.matching = false;
  state.endLogoScreenAction = nullptr;
  state.backButtonAction = nullptr;
  GetEngine().DontDestroyOnLoad(GetGameObject());
  Application::SetRunInBackground(false);
  // This must come before CheckNextDay, which can store a new last access and would shrink the
  // measured gap to almost nothing.
  PlayerPrefsManager::SetOfflineTime(DateTime::Now() - PlayerPrefsManager::LastAccessDateTime());
  state.playedTodayGame = false;
  commonUI = GetGameObject().GetComponentInChildren<CommonUI>(true);
  if (CommonUI* ui = commonUI.Get())
    if (LogoScreen* logo = ui->logoScreen.Get())
      logo->DeactivateAction.Add(*this, [this] { EndLogoScreen(); });
}

CommonUI* GameManager::GetCommonUI() const { return commonUI.Get(); }

void GameManager::Start() {
  // A duplicate that lost the claim in Awake is not the instance, so it can't run the check.
  if (Instance() == this) CheckNextDay();
}

void GameManager::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) OnClickBackButton();
}

void GameManager::OnClickBackButton() {
  CommonUI* ui = commonUI.Get();
  if (ui && ui->OnClickBackButton()) return;
  // The action is copied before the call, so a handler may replace or clear BackButtonAction while
  // it runs.
  if (Action action = BackButtonAction) action();
}

// A visit on the day right after the last one extends the row, for example from 4 to 5; after a
// longer gap the row restarts at 1. Both day questions are asked before UpdateLastAccess, which
// would wipe out the earlier visit. The additions saturate, so a full counter stays at its maximum
// instead of overflowing.
void GameManager::CheckNextDay() {
  if (!PlayerPrefsManager::CheckAfterDayAccess()) return;
  const int inRow = PlayerPrefsManager::CheckVeryNextDayAccess()
                        ? Mathf::SaturatingAdd(PlayerPrefsManager::AccessDayInRowNum(), 1)
                        : 1;
  PlayerPrefsManager::SetAccessDayInRowNum(inRow);
  PlayerPrefsManager::UpdateLastAccess();
  PlayerPrefsManager::SetAccessDayNum(Mathf::SaturatingAdd(PlayerPrefsManager::AccessDayNum(), 1));
  PlayerPrefsManager::SetTodayRateApp(false);
}

void GameManager::EndLogoScreen() {
  SoundManager::RestoreSoundState();
  if (Action action = EndLogoScreenAction) action();
}

}  // namespace rs
