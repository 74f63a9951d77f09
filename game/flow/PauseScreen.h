#pragma once

#include "platform/core/Component.h"
#include "platform/core/MulticastAction.h"
#include "platform/core/Reflection.h"

namespace rs {

class Button;

/// The pause over a run: showing it pauses the game through the app lifecycle manager (scaled
/// time stops, so the ride, the enemies and their attacks wait), "Resume" hides it and lets time
/// run again, "Quit to title" does the same and raises QuitAction. However it is hidden or
/// destroyed, time runs again. Traced as the screen "PauseScreen" shown and hidden.
class PauseScreen : public Component {
 public:
  /// Raised by the quit button, after the pause has been lifted.
  MulticastAction<> QuitAction;

  /// Pauses the game and shows the screen; nothing when it is shown already.
  void Show();
  /// Hides the screen, which lifts the pause; nothing when it is hidden.
  void Resume();
  /// True while the screen is shown.
  bool Shown() const;

  /// Connects the buttons that are set.
  void Awake() override;
  /// Lifts the pause this screen set, if any.
  void OnDisable() override;

  /// Editor fields: resumeButton, quitButton.
  static void Reflect(FieldList<PauseScreen>& f);

  Handle<Button> resumeButton;
  Handle<Button> quitButton;

 private:
  void OnClickQuit();

  bool paused_ = false;
};

}  // namespace rs
