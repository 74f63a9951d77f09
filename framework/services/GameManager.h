#pragma once

#include <functional>

#include "framework/services/EngineSingleton.h"
#include "framework/services/GameMode.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/ServiceField.h"
#include "platform/routines/Routine.h"

namespace rs {

class CommonUI;

/// The application's lifecycle: one manager per run, on a root object that survives scene
/// changes with the shared user interface (CommonUI) below it. At creation it measures the
/// time since the last recorded visit and hooks the end of the logo; on its first frame it runs
/// the once-a-day bookkeeping; every frame it routes the back key to the dialogs first and then
/// to the game's BackButtonAction. It also offers pause, a routine host that outlives scenes and
/// quitting (traced as {"ev":"quit"}).
class GameManager : public Component {
 public:
  using Action = std::function<void()>;

 private:
  /// The manager's static state, kept per engine (ServiceState): a preview beside the game has
  /// flags, actions and a pause of its own, and loading it leaves the game's alone.
  struct StaticState {
    bool pause = false;
    bool playedTodayGame = false;
    bool continued = false;
    bool playing = false;
    bool matching = false;
    GameMode gameMode = GameMode::Infinity;
    Action endLogoScreenAction;
    Action backButtonAction;
  };
  using StaticStates = ServiceState<StaticState>;
  template <auto Member>
  using StaticField = ServiceField<StaticState, Member>;

 public:
  /// The live manager, or null.
  static GameManager* Instance() { return EngineSingleton<GameManager>::Get(); }

  /// Whether the running engine's game is paused; setting it sets that engine's time scale to 0
  /// (paused) or 1, so scaled-time waits stop while real-time waits go on. Other engines keep
  /// their own.
  static bool Pause();
  static void SetPause(bool value);
  /// Flags for the game's own use; false at start. Like every static of the manager they are the
  /// running engine's.
  static inline StaticField<&StaticState::continued> Continued{"GameManager::Continued"};
  static inline StaticField<&StaticState::playing> Playing{"GameManager::Playing"};
  static inline StaticField<&StaticState::matching> Matching{"GameManager::Matching"};
  /// False at every start-up; nothing in the framework sets it true.
  static bool PlayedTodayGame();
  /// The current mode, for the game's use.
  static inline StaticField<&StaticState::gameMode> gameMode{"GameManager::gameMode"};
  /// Run when the logo screen has ended (after the sound mute ends); empty by default.
  static inline StaticField<&StaticState::endLogoScreenAction> EndLogoScreenAction{
      "GameManager::EndLogoScreenAction"};
  /// Run when the back key is not taken by a dialog; empty by default.
  static inline StaticField<&StaticState::backButtonAction> BackButtonAction{
      "GameManager::BackButtonAction"};

  /// Starts the routine on the manager, so it keeps running across scene changes; refused with
  /// a logic_error when no manager exists.
  static RoutineHandle StartStaticCoroutine(Routine routine);
  /// Asks the application to quit (traced as "quit").
  static void QuitApplication();
  /// Runs the next-day check, then stores now as the last access whether or not the day changed.
  static void UpdateLastAccessAndSendNotification();
  /// Always true: quitting is never vetoed.
  static bool WantsToQuit() { return true; }
  /// Registers WantsToQuit as the handler asked before quitting; run once as the app loads.
  static void RunOnStart();

  /// The back key: CommonUI's dialogs first, then BackButtonAction if set.
  void OnClickBackButton();
  /// The CommonUI found below the manager at creation, or null.
  CommonUI* GetCommonUI() const;

  /// Claims the manager's place (a duplicate switches its object off), survives scene loads,
  /// measures the offline time and hooks the end of the logo.
  void Awake() override;
  /// The next-day check, once, after every creation step of the scene.
  void Start() override;
  /// Watches for the back key going down.
  void Update() override;

 private:
  void CheckNextDay();
  void EndLogoScreen();

  Handle<CommonUI> commonUI;
};

}  // namespace rs
