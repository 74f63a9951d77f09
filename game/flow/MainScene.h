#pragma once

#include "framework/services/EngineSingleton.h"
#include "game/flow/MainUI.h"
#include "game/flow/World.h"
#include "platform/core/MulticastAction.h"
#include "platform/routines/Routine.h"

namespace rs {

/// The scene controller: wires the screens and the player's end-of-run actions, resets the
/// world one frame after start-up, then drives title -> play -> win or lose -> next -> title.
class MainScene : public Component {
 public:
  /// The live controller, or null.
  static MainScene* Instance() { return EngineSingleton<MainScene>::Get(); }
  /// The live controller's world, or null.
  static World* GetWorld() { return Instance() ? Instance()->world.Get() : nullptr; }
  /// The live controller's screens, or null.
  static MainUI* GetMainUI() { return Instance() ? Instance()->mainUI.Get() : nullptr; }

  /// Raised once per lost run, after the lose screen shows, at the death that ended it; later
  /// deaths of the player do not raise it.
  MulticastAction<> RunLostAction;

  /// Claims the controller's place (a duplicate switches itself off) and finds its halves.
  void Awake() override;
  /// Subscribes to the title press, the player's finish and death, both next buttons and the
  /// pause screen's quit, then waits a frame and resets. Sets the back key's action (the exit
  /// dialog on the title, the pause during a run).
  void Start() override;

 private:
  Routine StartRoutine();
  void ResetGame();
  void ShowTitle();
  void OnClickStart();
  void OnPlayerFinish();
  void OnPlayerDie();
  void OnClickNext();
  /// The back key when no dialog took it: on the title it asks whether to quit; during a run it
  /// pauses the run, and on the pause screen it resumes.
  void OnBackKey();
  /// "Quit to title" on the pause screen: the run is dropped and the stage reset, as "Next" does
  /// but without a rating request.
  void OnQuitToTitle();
  /// Pauses or resumes the run when the back key is for the pause; false when it is not.
  bool PauseByBackKey();
  /// After a won run, the rate-the-app request, when the user has not rated and was not asked
  /// today.
  void AskForRating();

  Handle<World> world;
  Handle<MainUI> mainUI;
  bool lastRunWon = false;
};

}  // namespace rs
