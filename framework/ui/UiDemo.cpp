#include "framework/ui/UiDemo.h"

#include <string>

#include "framework/ui/ScreenTrace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace rs {

void UiDemoScreen::Show() {
  GetGameObject().SetActive(true);
  TraceScreenShown(*this, true);
}

void UiDemoScreen::Hide() {
  GetGameObject().SetActive(false);
  TraceScreenShown(*this, false);
}

void UiDemo::Reflect(FieldList<UiDemo>& f) {
  f.Base<BaseUI>();
  f.Field("nextButton", &UiDemo::nextButton);
  f.Field("label", &UiDemo::label);
}

void UiDemo::Start() {
  Init();
  if (Button* button = nextButton.Get()) button->onClick.Add(*this, [this] { ShowNext(); });
  ShowCurrent();
}

void UiDemo::ShowNext() {
  if (screens.empty()) return;
  if (auto* shown = dynamic_cast<UiDemoScreen*>(screens[current_].Get())) shown->Hide();
  current_ = (current_ + 1) % static_cast<int>(screens.size());
  ShowCurrent();
}

void UiDemo::ShowCurrent() {
  if (screens.empty()) return;
  BaseScreen* screen = screens[current_].Get();
  if (!screen) return;
  screen->Show();
  if (Text* text = label.Get())
    text->SetText("Screen " + std::to_string(current_ + 1) + " of " +
                  std::to_string(screens.size()) + ": " + screen->Name());
}

}  // namespace rs
