#pragma once

#include "framework/ui/BaseScreen.h"
#include "framework/ui/BaseUI.h"
#include "platform/core/Reflection.h"

namespace rs {

class Button;
class Text;

/// A screen of the user-interface demo: shows and hides its own object, tracing
/// {"ev":"screen","name":NAME,"shown":BOOL}; the back key hides it.
class UiDemoScreen : public BaseScreen {
 public:
  /// Screen contract: nothing to prepare; Show shows; the back key hides.
  void Init() override {}
  void Show() override;
  void OnClickBackButton() override { Hide(); }
  /// Hides the screen, tracing it.
  void Hide();
};

/// The demo's container: before the first frame it initialises its screens and shows the first;
/// each click of `nextButton` hides the shown screen and shows the next (wrapping), and `label`
/// names the screen shown.
class UiDemo : public BaseUI {
 public:
  /// Initialises the screens, wires the button and shows the first screen.
  void Start() override;
  /// Hides the shown screen and shows the next one.
  void ShowNext();
  /// The index of the screen shown.
  int Current() const { return current_; }

  /// Editor fields: screenTemplates, nextButton, label.
  static void Reflect(FieldList<UiDemo>& f);

  /// The button that moves to the next screen.
  Handle<Button> nextButton;
  /// The label naming the screen shown.
  Handle<Text> label;

 private:
  void ShowCurrent();

  int current_ = 0;
};

}  // namespace rs
