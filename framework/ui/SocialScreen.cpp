/*
 * Offers a character for visiting a social page and sees the reward through to closing. A network
 * button opens its page and calls Take, which notifies listeners and starts RewardRoutine; that
 * stores the reward, waits, then closes the screen. The takeCharacter flag ties these together: it
 * blocks the back button during the wait and is what CloseAction reports.
 */
#include "framework/ui/SocialScreen.h"

#include <stdexcept>

#include "framework/services/GameManager.h"
#include "framework/services/PlayerPrefsManager.h"
#include "framework/services/PublishManager.h"
#include "framework/ui/ScreenTrace.h"
#include "framework/ui/SpriteAtlasManager.h"
#include "platform/core/GameObject.h"
#include "platform/routines/Waits.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace rs {

void SocialScreen::Reflect(FieldList<SocialScreen>& f) {
  f.Field("characterId", &SocialScreen::characterId);
  f.Field("characterImage", &SocialScreen::characterImage);
  f.Field("instagramButton", &SocialScreen::instagramButton);
  f.Field("facebookButton", &SocialScreen::facebookButton);
  f.Field("twitterButton", &SocialScreen::twitterButton);
  f.Field("notNowButton", &SocialScreen::notNowButton);
}

int SocialScreen::CharacterId() {
  if (SocialScreen* live = Instance()) return live->characterId;
  throw std::logic_error("SocialScreen::CharacterId: no SocialScreen in the scene");
}

void SocialScreen::Awake() {
  // A duplicate leaves before connecting anything, so its buttons get no listeners from here.
  if (!EngineSingleton<SocialScreen>::Claim(*this)) return;
  if (Button* b = instagramButton.Get())
    b->onClick.Add(*this, [this] { OnClickInstagramButton(); });
  if (Button* b = facebookButton.Get()) b->onClick.Add(*this, [this] { OnClickFacebookButton(); });
  if (Button* b = twitterButton.Get()) b->onClick.Add(*this, [this] { OnClickTwitterButton(); });
  if (Button* b = notNowButton.Get()) b->onClick.Add(*this, [this] { OnClickBackButton(); });
}

void SocialScreen::Show() {
  // Any state other than Lock counts, so a character obtained elsewhere also marks the social
  // offer as done.
  if (PlayerPrefsManager::GetCharacterState(characterId) != CharacterState::Lock) {
    PlayerPrefsManager::SetSocial(true);
    return;
  }
  GetGameObject().SetActive(true);
  TraceScreenShown(*this, true);
  if (Image* image = characterImage.Get())
    image->SetSprite(SpriteAtlasManager::GetSharkPreview(characterId));
  takeCharacter = false;
}

void SocialScreen::OnClickInstagramButton() {
  PublishManager::OpenInstagramPage();
  Take();
}

void SocialScreen::OnClickFacebookButton() {
  PublishManager::OpenFacebookPage();
  Take();
}

void SocialScreen::OnClickTwitterButton() {
  PublishManager::OpenTwitterPage();
  Take();
}

void SocialScreen::Take() {
  // Listeners run before the routine is created, so they are called ahead of the unlock being
  // stored for this press.
  if (TakeAction) TakeAction.Invoke(characterId);
  GameManager::StartStaticCoroutine(RewardRoutine(this));
}

Routine SocialScreen::RewardRoutine(Handle<SocialScreen> screen) {
  if (!screen) co_return;
  // Everything that makes up the reward is stored before the wait, so it is kept even if the
  // screen disappears during those two seconds.
  PlayerPrefsManager::SetSocial(true);
  screen->takeCharacter = true;
  PlayerPrefsManager::SetCharacterState(screen->characterId, CharacterState::Unlock);
  PlayerPrefsManager::SetSelectedCharacter(screen->characterId);
  co_yield WaitForSeconds(kRewardWaitSeconds);
  // The handle is resolved again because the screen may have been destroyed while the routine was
  // waiting.
  if (SocialScreen* live = screen.Get()) live->Close();
}

void SocialScreen::OnClickBackButton() {
  // Closing here after a reward would let the routine close the screen a second time and run
  // CloseAction twice.
  if (!takeCharacter) Close();
}

void SocialScreen::Close() {
  // Listeners run while the object is still active; deactivation and the trace event follow.
  if (CloseAction) CloseAction.Invoke(takeCharacter);
  GetGameObject().SetActive(false);
  TraceScreenShown(*this, false);
}

}  // namespace rs
