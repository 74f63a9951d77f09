#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/ui/BaseScreen.h"
#include "platform/core/Reflection.h"

namespace rs {

class Button;
class Text;

/// The modal message dialog: a head, a body, an OK button and an optional No button. Every
/// button press hides the dialog first and then runs its callback, so a callback may show this
/// or another dialog again. The back key reaches it through CommonUI, not through BaseUI.
class CautionScreen : public BaseScreen {
 public:
  using Callback = std::function<void()>;

  /// Shows the head label only when `head` is given and the body label only when `body` is,
  /// writes the texts given, shows the No button exactly when `setNoButton` is true, keeps both
  /// callbacks (either may be empty) and activates the dialog.
  void Show(std::optional<std::string> head, std::optional<std::string> body,
            Callback okButtonCallback, Callback noButtonCallback, bool setNoButton);
  /// Keeps the OK callback and activates; texts, No button and No callback stay as they were.
  void Show(Callback okButtonCallback);
  /// Keeps both callbacks and activates; texts and No button stay as they were.
  void Show(Callback okButtonCallback, Callback noButtonCallback);
  /// Hides the dialog, then runs the OK callback if set.
  void OnClickOkButton();
  /// Hides the dialog, then runs the No callback if set.
  void OnClickNoButton();

  /// Does nothing: dialogs are prepared by their templates.
  void Init() override {}
  /// Does nothing: a caution dialog is shown with its texts and callbacks.
  void Show() override {}
  /// Does nothing: CommonUI routes the back key to its dialogs itself.
  void OnClickBackButton() override {}

  /// Connects the present buttons to OnClickOkButton and OnClickNoButton.
  void Awake() override;

  /// Editor fields: head, body, okButton, noButton.
  static void Reflect(FieldList<CautionScreen>& f);

  Handle<Text> head;
  Handle<Text> body;
  Handle<Button> okButton;
  Handle<Button> noButton;

 private:
  void Activate();

  Callback okButtonCallback;
  Callback noButtonCallback;
};

}  // namespace rs
