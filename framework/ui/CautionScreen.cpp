/*
 * Runs a message dialog whose buttons each lead to a stored callback. Awake connects the buttons,
 * a Show overload stores the callbacks and activates the object, and a press deactivates it before
 * calling back. Callbacks stay stored after a press, so a shorter Show overload reuses whatever it
 * does not replace.
 */
#include "framework/ui/CautionScreen.h"

#include <utility>

#include "framework/ui/ScreenTrace.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace rs {

namespace {

// Accepts null, so a dialog may leave out a label or button.
void SetShown(Component* component, bool shown) {
  if (component) component->GetGameObject().SetActive(shown);
}

}  // namespace

void CautionScreen::Reflect(FieldList<CautionScreen>& f) {
  f.Field("head", &CautionScreen::head);
  f.Field("body", &CautionScreen::body);
  f.Field("okButton", &CautionScreen::okButton);
  f.Field("noButton", &CautionScreen::noButton);
}

void CautionScreen::Awake() {
  if (Button* ok = okButton.Get()) ok->onClick.Add(*this, [this] { OnClickOkButton(); });
  if (Button* no = noButton.Get()) no->onClick.Add(*this, [this] { OnClickNoButton(); });
}

void CautionScreen::Show(std::optional<std::string> headText, std::optional<std::string> bodyText,
                         Callback okCallback, Callback noCallback, bool setNoButton) {
  // A missing text hides its label, while an empty string still counts as given and leaves the
  // label shown.
  SetShown(head.Get(), headText.has_value());
  SetShown(body.Get(), bodyText.has_value());
  if (headText && head) head->SetText(*headText);
  if (bodyText && body) body->SetText(*bodyText);
  SetShown(noButton.Get(), setNoButton);
  okButtonCallback = std::move(okCallback);
  noButtonCallback = std::move(noCallback);
  // Activation comes last, so the dialog appears with its new texts and callbacks already in
  // place.
  Activate();
}

void CautionScreen::Show(Callback okCallback) {
  okButtonCallback = std::move(okCallback);
  Activate();
}

void CautionScreen::Show(Callback okCallback, Callback noCallback) {
  okButtonCallback = std::move(okCallback);
  noButtonCallback = std::move(noCallback);
  Activate();
}

void CautionScreen::Activate() {
  GetGameObject().SetActive(true);
  TraceDialogShown(*this, true);
}

void CautionScreen::OnClickOkButton() {
  // Hiding must precede the callback: if the callback shows this dialog again, hiding afterwards
  // would close the new message.
  GetGameObject().SetActive(false);
  TraceDialogShown(*this, false);
  // A copy: the callback may show this dialog again with a new one.
  if (Callback callback = okButtonCallback) callback();
}

void CautionScreen::OnClickNoButton() {
  GetGameObject().SetActive(false);
  TraceDialogShown(*this, false);
  // Copied for the same reason as in the OK handler: a new Show replaces the stored function while
  // the old one may still be running.
  if (Callback callback = noButtonCallback) callback();
}

}  // namespace rs
