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
  void Start() override;
  /// Hides the shown screen and shows the next one.
  void ShowNext();
  /// The index of the screen shown.
  int Current() const { return current_; }

  /// Editor fields: screenTemplates, nextButton, label.
  static void Reflect(FieldList<UiDemo>& f);

  Handle<Button> nextButton;
  Handle<Text> label;

 private:
  void ShowCurrent();

  int current_ = 0;
};

}  // namespace rs
