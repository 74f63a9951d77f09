/*
 * Leads the player from a star rating to either the store page or a feedback mail. RateAppBox
 * reports back through the two actions wired in Awake: its close hides this screen, its submit
 * picks the branch. A low rating swaps the rating box for the mail question, whose yes and no
 * buttons both end in Hide.
 */
#include "framework/ui/RateAppScreen.h"

#include <utility>

#include "framework/services/PublishManager.h"
#include "framework/ui/ScreenTrace.h"
#include "platform/device/Application.h"
#include "platform/device/UrlEscape.h"
#include "platform/ui/Button.h"

namespace rs {

namespace {

/// The lowest rating that is sent to the store page rather than to a feedback mail.
constexpr int kStoreRating = 4;

}  // namespace

void RateAppScreen::Reflect(FieldList<RateAppScreen>& f) {
  f.Field("rateAppBox", &RateAppScreen::rateAppBox);
  f.Field("sendEmailBox", &RateAppScreen::sendEmailBox);
  f.Field("yesButton", &RateAppScreen::yesButton);
  f.Field("noButton", &RateAppScreen::noButton);
  f.Field("mailAddress", &RateAppScreen::mailAddress);
}

void RateAppScreen::Awake() {
  if (RateAppBox* box = rateAppBox.Get()) {
    box->CloseAction.Add(*this, [this] { Hide(); });
    box->SubmitAction.Add(*this, [this](int starNum) { OnClickSubmitButton(starNum); });
  }
  if (Button* yes = yesButton.Get()) yes->onClick.Add(*this, [this] { OnClickYesButton(); });
  if (Button* no = noButton.Get()) no->onClick.Add(*this, [this] { OnClickNoButton(); });
}

void RateAppScreen::Show(Callback notNowAction) {
  GetGameObject().SetActive(true);
  TraceDialogShown(*this, true);
  if (RateAppBox* box = rateAppBox.Get()) box->Show(std::move(notNowAction));
  // Hide switches off only the screen object, so a mail box left open by an earlier rating would
  // still be active here.
  if (GameObject* mailBox = sendEmailBox.Get()) mailBox->SetActive(false);
}

void RateAppScreen::Hide() {
  // Keeps the hidden trace to one per showing when Hide is called again on a screen already
  // switched off.
  if (!GetGameObject().ActiveSelf()) return;
  GetGameObject().SetActive(false);
  TraceDialogShown(*this, false);
}

void RateAppScreen::OnClickBackButton() {
  RateAppBox* box = rateAppBox.Get();
  GameObject* mailBox = sendEmailBox.Get();
  // This path hides the screen indirectly: the box closes itself, raises CloseAction, and the
  // listener from Awake calls Hide.
  if (box && box->GetGameObject().ActiveInHierarchy())
    box->OnClickBackButton();
  else if (mailBox && mailBox->ActiveInHierarchy())
    OnClickNoButton();
}

void RateAppScreen::OnClickSubmitButton(int starNum) {
  if (starNum == 0) return;
  // Directly, so the box's close action does not hide the screen under the next question.
  if (RateAppBox* box = rateAppBox.Get()) box->GetGameObject().SetActive(false);
  // Three stars stop here with the screen still open for the mail question; four go on to the
  // store page.
  if (starNum < kStoreRating) {
    if (GameObject* mailBox = sendEmailBox.Get()) mailBox->SetActive(true);
    return;
  }
  PublishManager::OpenProductPage();
  Hide();
}

// Joins its arguments unchanged, so any escaping is up to the caller.
std::string RateAppScreen::MailLink(const std::string& address, const std::string& subject,
                                    const std::string& body) {
  return "mailto:" + address + "?subject=" + subject + "&body=" + body;
}

void RateAppScreen::OnClickYesButton() {
  mailSubject = Application::ProductName() + " Issue";
  const std::string text = "Device Model : " + Application::DeviceModel() +
                           "\n\nDevice OS : " + Application::OperatingSystem() +
                           "\n\n______\n\nTell us what you didn't like : \n\n";
  // Escaping comes before the plus replacement: a plus sign in the device text is percent-encoded
  // by then, so each "+" still present stands for a space. Done the other way round, the "%" of
  // "%20" would itself be escaped.
  mailBody = EscapeURL(text);
  // Form-field escaping writes a space as "+", which a mail client shows as a plus sign.
  for (size_t at = mailBody.find('+'); at != std::string::npos; at = mailBody.find('+', at))
    mailBody.replace(at, 1, "%20");
  Application::OpenURL(MailLink(mailAddress, mailSubject, mailBody));
  Hide();
}

void RateAppScreen::OnClickNoButton() { Hide(); }

}  // namespace rs
