#pragma once

#include "game/flow/Screens.h"

namespace rs {

/// The four game screens.
class MainUI : public Component {
 public:
  TitleScreen* MainScreen() const { return mainScreen.Get(); }
  PlayScreen* GetPlayScreen() const { return playScreen.Get(); }
  WinScreen* GetWinScreen() const { return winScreen.Get(); }
  LoseScreen* GetLoseScreen() const { return loseScreen.Get(); }
  /// Initialises the title, then hides the win and the lose screen.
  void Init();

  static void Reflect(FieldList<MainUI>& f);

 private:
  Handle<TitleScreen> mainScreen;
  Handle<PlayScreen> playScreen;
  Handle<WinScreen> winScreen;
  Handle<LoseScreen> loseScreen;
};

}  // namespace rs
