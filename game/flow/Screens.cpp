#include "game/flow/Screens.h"

#include "framework/services/SoundManager.h"
#include "framework/ui/CommonUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace rs {

void SetScreenShown(Component& screen, bool shown) {
  GameObject& object = screen.GetGameObject();
  if (Trace::Enabled()) Trace::Emit("screen", {{"name", object.Name()}, {"shown", shown}});
  object.SetActive(shown);
}

void TitleScreen::Update() {
  // A press on the logo or on a dialog over the title is that cover's, not a start.
  if (!Input::GetMouseButtonDown(0) || CommonUI::ModalShown()) return;
  if (ClickStartButtonAction) {
    SoundManager::PlayOneShot(SoundType::Button);
    ClickStartButtonAction.Invoke();
  }
}

void EndScreen::Reflect(FieldList<EndScreen>& f) { f.Field("nextButton", &EndScreen::nextButton); }

Button* EndScreen::NextButton() const { return nextButton.Get(); }

void EndScreen::Awake() {
  if (Button* button = nextButton.Get())
    button->onClick.Add(*this, [this] { OnClickNextButton(); });
}

void EndScreen::OnClickNextButton() {
  SoundManager::PlayOneShot(SoundType::Button);
  if (NextButtonAction) NextButtonAction.Invoke();
}

}  // namespace rs
