/*
 * Runs a settings panel whose buttons and backdrop are handled by two routes: button clicks arrive
 * through listeners connected in Awake, while backdrop presses are found by a raycast in Update.
 * Both ways of closing end in SetShown, which also does the tracing. The sound state lives in the
 * preferences, and the icon is redrawn from it on each Show.
 */
#include "framework/ui/SettingsScreen.h"

#include "framework/services/PlayerPrefsManager.h"
#include "framework/services/PublishManager.h"
#include "framework/ui/ScreenTrace.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

namespace rs {

void SettingsScreen::Reflect(FieldList<SettingsScreen>& f) {
  f.Field("BackButton", &SettingsScreen::BackButton);
  f.Field("SoundButton", &SettingsScreen::SoundButton);
  f.Field("SoundImage", &SettingsScreen::SoundImage);
  f.Field("SoundOn", &SettingsScreen::SoundOn);
  f.Field("SoundOff", &SettingsScreen::SoundOff);
  f.Field("FacebookButton", &SettingsScreen::FacebookButton);
  f.Field("InstagramButton", &SettingsScreen::InstagramButton);
  f.Field("TwitterButton", &SettingsScreen::TwitterButton);
}

void SettingsScreen::Awake() {
  if (Button* b = BackButton.Get()) b->onClick.Add(*this, [this] { OnClickBackButton(); });
  if (Button* b = SoundButton.Get()) b->onClick.Add(*this, [this] { OnClickSoundButton(); });
  // The pages' results do not matter here: offline the no-internet dialog says why.
  if (Button* b = FacebookButton.Get())
    b->onClick.Add(*this, [] { PublishManager::OpenFacebookPage(); });
  if (Button* b = InstagramButton.Get())
    b->onClick.Add(*this, [] { PublishManager::OpenInstagramPage(); });
  if (Button* b = TwitterButton.Get())
    b->onClick.Add(*this, [] { PublishManager::OpenTwitterPage(); });
}

// Update casts through the event system stored here, so one that becomes current later is not
// picked up.
void SettingsScreen::Start() { pointer = PointerEventData(EventSystem::Current()); }

void SettingsScreen::SetShown(bool shown) {
  GameObject& object = GetGameObject();
  // Without this test, showing a visible screen or closing a hidden one would write a trace event
  // for a change that did not happen.
  if (object.ActiveSelf() == shown) return;
  TraceScreenShown(*this, shown);
  object.SetActive(shown);
}

void SettingsScreen::ShowSoundIcon(bool soundOn) {
  if (Image* icon = SoundImage.Get()) icon->SetSprite(soundOn ? SoundOn : SoundOff);
}

void SettingsScreen::Show() {
  // The icon authored in the scene knows nothing of what was stored at an earlier start.
  ShowSoundIcon(PlayerPrefsManager::SoundState());
  SetShown(true);
}

void SettingsScreen::OnClickBackButton() { SetShown(false); }

void SettingsScreen::OnClickSoundButton() {
  // Read once, so the icon and the stored value come from the same answer: with sound on, SoundOff
  // is shown and false is stored.
  const bool wasOn = PlayerPrefsManager::SoundState();
  ShowSoundIcon(!wasOn);
  PlayerPrefsManager::SetSoundState(!wasOn);
}

void SettingsScreen::Update() {
  // True just in the frame the press begins, so holding the button down does not repeat the
  // raycast.
  if (!Input::GetMouseButtonDown(0)) return;
  EventSystem* events = pointer.GetEventSystem();
  if (!events) return;
  const Vector3 at = Input::MousePosition();
  pointer.position = Vector2(at.x, at.y);
  events->RaycastAll(pointer, touchResults);
  if (touchResults.empty()) return;
  // The first hit decides. A press on a button lying over the backdrop can list both objects, and
  // searching the whole list would then close the panel under the button.
  const GameObject* top = touchResults.front().gameObject.Get();
  if (top && top->Name() == kBackdropName) OnClickBackButton();
}

}  // namespace rs
