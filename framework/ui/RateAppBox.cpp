/*
 * Runs the star rating dialog: star clicks set how many stars are lit and whether submit is
 * enabled, and the result leaves through SubmitAction. The lit state lives in the RateStar
 * objects, and submitting reads it back from there. Closing is announced separately through
 * CloseAction, so the owner decides what follows each event.
 */
#include "framework/ui/RateAppBox.h"

#include <utility>

#include "framework/services/PlayerPrefsManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace rs {

namespace {

/// The submit label's alpha while submitting is not possible.
constexpr float kDisabledLabelAlpha = 0.33f;

}  // namespace

void RateAppBox::Reflect(FieldList<RateAppBox>& f) {
  f.Field("notNowButton", &RateAppBox::notNowButton);
  f.Field("submitButton", &RateAppBox::submitButton);
  f.Field("submitText", &RateAppBox::submitText);
  f.Field("rateStars", &RateAppBox::rateStars);
  f.Field("rateStarButtons", &RateAppBox::rateStarButtons);
}

void RateAppBox::Awake() {
  for (size_t i = 0; i < rateStarButtons.size(); ++i)
    if (Button* star = rateStarButtons[i].Get()) {
      // Captured by value, so each button keeps its own number; the button at index 0 reports one
      // star.
      const int starNum = static_cast<int>(i) + 1;
      star->onClick.Add(*this, [this, starNum] { OnClickStar(starNum); });
    }
  if (Button* notNow = notNowButton.Get())
    notNow->onClick.Add(*this, [this] { OnClickNotNowButton(); });
  if (Button* submit = submitButton.Get())
    submit->onClick.Add(*this, [this] { OnClickSubmitButton(); });
}

void RateAppBox::Start() { SetSubmitEnabled(false); }

void RateAppBox::Show(Callback notNowAction) {
  NotNowAction = std::move(notNowAction);
  GetGameObject().SetActive(true);
  // Clears the rating of an earlier showing and disables submit along with it.
  OnClickStar(0);
}

void RateAppBox::OnClickStar(int starNum) {
  SetSubmitEnabled(starNum != 0);
  // For starNum 3, indices 0 to 2 are lit and the rest put out.
  for (size_t i = 0; i < rateStars.size(); ++i)
    if (RateStar* star = rateStars[i].Get()) star->Rate(static_cast<int>(i) < starNum);
}

void RateAppBox::SetSubmitEnabled(bool enabled) {
  if (Button* submit = submitButton.Get()) submit->SetInteractable(enabled);
  if (Text* label = submitText.Get()) {
    Color color = label->GetColor();
    color.a = enabled ? 1.0f : kDisabledLabelAlpha;
    label->SetColor(color);
  }
}

void RateAppBox::OnClickNotNowButton() {
  // Runs a copy, so the stored action can be replaced during the call, for example by showing the
  // box again, without destroying the function being run.
  if (Callback action = NotNowAction) action();
  Close();
}

void RateAppBox::OnClickSubmitButton() {
  PlayerPrefsManager::SetRateApp(true);
  int count = 0;
  for (const Handle<RateStar>& star : rateStars) {
    // Only an unbroken run from the first star counts: lit, lit, unlit, lit gives 2. An empty
    // handle ends the run too.
    if (!star || !star->rate) break;
    ++count;
  }
  SubmitAction.Invoke(count);
}

void RateAppBox::Close() {
  // Switched off before the listeners run, so they already find the box inactive.
  GetGameObject().SetActive(false);
  CloseAction.Invoke();
}

}  // namespace rs
