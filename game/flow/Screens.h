#pragma once

#include "platform/core/Component.h"
#include "platform/core/MulticastAction.h"

namespace rs {

class Button;
class SettingsScreen;

/// Shows or hides a game screen by switching its object; the screen watcher hears of every call
/// first.
void SetScreenShown(Component& screen, bool shown);

/// What watches the game screens beside the game (the trace): called by SetScreenShown before the
/// screen's object is switched. Set once by the game's registration and the same for every
/// engine; null (the default) watches nothing.
using ScreenWatcher = void (*)(const Component& screen, bool shown);
void SetScreenWatcher(ScreenWatcher watcher);

/// The title: a press anywhere while it is shown starts the run, unless the logo or a dialog
/// covers it, a button takes it (the settings button) or it lands on the settings screen. The
/// settings button, when set, opens the settings screen.
class TitleScreen : public Component {
 public:
  MulticastAction<> ClickStartButtonAction;
  void Init() {}
  void Show() { SetScreenShown(*this, true); }
  /// Closes the settings screen when it is shown; false when there was none to close.
  bool CloseSettings();
  /// Connects the settings button to the settings screen.
  void Awake() override;
  /// Raises ClickStartButtonAction when the primary press began this frame.
  void Update() override;

  /// Editor fields: settingsButton, settingsScreen (both optional).
  static void Reflect(FieldList<TitleScreen>& f);

 private:
  /// True when this frame's press belongs to a button or to the settings screen.
  bool PressTakenByInterface() const;

  Handle<Button> settingsButton;
  Handle<SettingsScreen> settingsScreen;
};

/// The panel shown while playing; its content is authored.
class PlayScreen : public Component {};

/// The end screens: "Next" raises NextButtonAction.
class EndScreen : public Component {
 public:
  /// The button that raises NextButtonAction.
  Button* NextButton() const;
  MulticastAction<> NextButtonAction;
  /// Listens to the next button's clicks.
  void Awake() override;
  void Show() { SetScreenShown(*this, true); }

  static void Reflect(FieldList<EndScreen>& f);

 protected:
  Handle<Button> nextButton;

 private:
  void OnClickNextButton();
};

/// Shown when the run is won.
class WinScreen : public EndScreen {};

/// Shown when the run is lost.
class LoseScreen : public EndScreen {};

}  // namespace rs
