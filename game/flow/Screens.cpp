/*
 * Turns presses on the title and end screens into actions that other code listens to, and switches
 * screens on and off through SetScreenShown. The title polls the primary button in Update and
 * filters out presses that belong to something else, while the end screens rely on their button's
 * click. The watcher is a single pointer shared by all screens.
 */
#include "game/flow/Screens.h"

#include "framework/services/SoundManager.h"
#include "framework/ui/CommonUI.h"
#include "framework/ui/SettingsScreen.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace rs {
namespace {

ScreenWatcher& CurrentScreenWatcher() {
  static ScreenWatcher watcher = nullptr;
  return watcher;
}

}  // namespace

void SetScreenWatcher(ScreenWatcher watcher) { CurrentScreenWatcher() = watcher; }

void SetScreenShown(Component& screen, bool shown) {
  if (ScreenWatcher watcher = CurrentScreenWatcher()) watcher(screen, shown);
  screen.GetGameObject().SetActive(shown);
}

void TitleScreen::Reflect(FieldList<TitleScreen>& f) {
  f.Field("settingsButton", &TitleScreen::settingsButton);
  f.Field("settingsScreen", &TitleScreen::settingsScreen);
}

void TitleScreen::Awake() {
  if (Button* button = settingsButton.Get())
    button->onClick.Add(*this, [this] {
      // Without a settings screen the click does nothing, not even the sound.
      if (SettingsScreen* settings = settingsScreen.Get()) {
        SoundManager::PlayOneShot(SoundType::Button);
        settings->Show();
      }
    });
}

bool TitleScreen::CloseSettings() {
  SettingsScreen* settings = settingsScreen.Get();
  if (!settings || !settings->GetGameObject().ActiveInHierarchy()) return false;
  settings->OnClickBackButton();
  return true;
}

// Decides in two steps: a press that some object took is enough, otherwise the object under the
// press is looked for below the settings screen. Without a current event system no press counts as
// taken.
bool TitleScreen::PressTakenByInterface() const {
  const EventSystem* events = EventSystem::Current();
  if (!events) return false;
  const PointerEventData& pointer = events->Pointer();
  if (pointer.pointerPress) return true;
  // The screen may already have closed on this press (its backdrop): the object hit tells.
  const GameObject* hit = pointer.rawPointerPress.Get();
  const SettingsScreen* settings = settingsScreen.Get();
  return hit && settings && hit->GetTransform().IsChildOf(settings->GetTransform());
}

void TitleScreen::Update() {
  // A press on the logo or on a dialog over the title is that cover's, not a start; so is one
  // a button takes or one on the settings screen.
  if (!Input::GetMouseButtonDown(0) || CommonUI::ModalShown() || PressTakenByInterface()) return;
  // With no listener the press stays silent too, unlike the end screens' button, which plays its
  // sound either way.
  if (ClickStartButtonAction) {
    SoundManager::PlayOneShot(SoundType::Button);
    ClickStartButtonAction.Invoke();
  }
}

void EndScreen::Reflect(FieldList<EndScreen>& f) { f.Field("nextButton", &EndScreen::nextButton); }

Button* EndScreen::NextButton() const { return nextButton.Get(); }

// Shared by the win and lose screens, which add nothing of their own; an unset button leaves
// NextButtonAction without a source here.
void EndScreen::Awake() {
  if (Button* button = nextButton.Get())
    button->onClick.Add(*this, [this] { OnClickNextButton(); });
}

void EndScreen::OnClickNextButton() {
  SoundManager::PlayOneShot(SoundType::Button);
  if (NextButtonAction) NextButtonAction.Invoke();
}

}  // namespace rs
