#include "game/flow/Screens.h"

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
  if (Input::GetMouseButtonDown(0) && ClickStartButtonAction) ClickStartButtonAction.Invoke();
}

void EndScreen::Reflect(FieldList<EndScreen>& f) { f.Field("nextButton", &EndScreen::nextButton); }

Button* EndScreen::NextButton() const { return nextButton.Get(); }

void EndScreen::Awake() {
  if (Button* button = nextButton.Get())
    button->onClick.Add(*this, [this] { OnClickNextButton(); });
}

void EndScreen::OnClickNextButton() {
  if (NextButtonAction) NextButtonAction.Invoke();
}

}  // namespace rs
