#pragma once

#include "game/flow/PauseScreen.h"
#include "game/flow/Screens.h"

namespace rs {

/// The four game screens, and the pause over a run when the scene has one.
class MainUI : public Component {
 public:
  TitleScreen* MainScreen() const { return mainScreen.Get(); }
  PlayScreen* GetPlayScreen() const { return playScreen.Get(); }
  WinScreen* GetWinScreen() const { return winScreen.Get(); }
  LoseScreen* GetLoseScreen() const { return loseScreen.Get(); }
  /// The pause screen, or null when the scene has none (the back key then leaves a run alone).
  PauseScreen* GetPauseScreen() const { return pauseScreen.Get(); }
  /// Initialises the title, then hides the win and the lose screen.
  void Init();

  static void Reflect(FieldList<MainUI>& f);

 private:
  Handle<TitleScreen> mainScreen;
  Handle<PlayScreen> playScreen;
  Handle<WinScreen> winScreen;
  Handle<LoseScreen> loseScreen;
  Handle<PauseScreen> pauseScreen;
};

}  // namespace rs
