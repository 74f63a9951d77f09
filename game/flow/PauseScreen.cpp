/*
 * Ties the game's pause to whether one screen object is active. Show activates the object and sets
 * the pause, while Resume only deactivates it. The pause itself is lifted in OnDisable, so both
 * buttons and an outside deactivation end in the same place.
 */
#include "game/flow/PauseScreen.h"

#include "framework/services/GameManager.h"
#include "framework/services/SoundManager.h"
#include "game/flow/Screens.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace rs {

void PauseScreen::Reflect(FieldList<PauseScreen>& f) {
  f.Field("resumeButton", &PauseScreen::resumeButton);
  f.Field("quitButton", &PauseScreen::quitButton);
}

void PauseScreen::Awake() {
  if (Button* button = resumeButton.Get())
    button->onClick.Add(*this, [this] {
      SoundManager::PlayOneShot(SoundType::Button);
      Resume();
    });
  if (Button* button = quitButton.Get()) button->onClick.Add(*this, [this] { OnClickQuit(); });
}

bool PauseScreen::Shown() const { return GetGameObject().ActiveSelf(); }

void PauseScreen::Show() {
  if (Shown()) return;
  SetScreenShown(*this, true);
  GameManager::SetPause(true);
  paused_ = true;
}

void PauseScreen::Resume() {
  if (Shown()) SetScreenShown(*this, false);
}

void PauseScreen::OnDisable() {
  // Hidden by any path (a button, the back key, a reload of the scene): the game goes on.
  if (!paused_) return;
  // Cleared along with the pause, so a later disable without a Show in between leaves alone a
  // pause that other code has set.
  paused_ = false;
  GameManager::SetPause(false);
}

void PauseScreen::OnClickQuit() {
  SoundManager::PlayOneShot(SoundType::Button);
  Resume();
  if (QuitAction) QuitAction.Invoke();
}

}  // namespace rs
