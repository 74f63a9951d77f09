#pragma once

#include "framework/services/EngineSingleton.h"
#include "framework/ui/BaseScreen.h"
#include "platform/core/MulticastAction.h"
#include "platform/core/Reflection.h"
#include "platform/routines/Routine.h"

namespace rs {

class Button;
class Image;

/// Offers a locked character as the reward for following the maker on a social network: any of
/// the three network buttons opens its page (online or not) and unlocks the character; after a
/// two-second reward wait, during which back and "not now" do nothing, the screen closes. A
/// character that is no longer locked is never offered. One per scene; a duplicate switches its
/// own object off when created. Showing and closing are traced as the screen's "screen" events.
class SocialScreen : public BaseScreen {
 public:
  /// Game seconds the screen stays after the reward was taken.
  static constexpr float kRewardWaitSeconds = 2.0f;

  /// The live screen, or null.
  static SocialScreen* Instance() { return EngineSingleton<SocialScreen>::Get(); }
  /// The character offered by the live screen; throws std::logic_error without one.
  static int CharacterId();

  /// Does nothing.
  void Init() override {}
  /// For a character still locked: activates the screen, shows its preview and clears the
  /// taken flag. Otherwise stores "Social" = true and leaves the screen hidden.
  void Show() override;
  /// Closes the screen, unless the reward was taken (then the reward routine closes it).
  void OnClickBackButton() override;
  /// The network buttons: open the page, then take the character whatever the opening gave.
  void OnClickInstagramButton();
  void OnClickFacebookButton();
  void OnClickTwitterButton();
  /// True from taking the reward until the screen is next shown.
  bool TakeCharacter() const { return takeCharacter; }

  /// Claims the screen's place and connects the buttons that are set.
  void Awake() override;

  /// Editor fields: characterId, characterImage, instagramButton, facebookButton,
  /// twitterButton, notNowButton.
  static void Reflect(FieldList<SocialScreen>& f);

  int characterId = 0;
  Handle<Image> characterImage;
  Handle<Button> instagramButton;
  Handle<Button> facebookButton;
  Handle<Button> twitterButton;
  Handle<Button> notNowButton;
  /// Run with characterId when the reward is taken.
  MulticastAction<int> TakeAction;
  /// Run with whether the reward was taken, when the screen closes.
  MulticastAction<bool> CloseAction;

 private:
  void Take();
  void Close();
  /// Runs on the app lifecycle manager, so it outlives the screen's own deactivation.
  static Routine RewardRoutine(Handle<SocialScreen> screen);

  bool takeCharacter = false;
};

}  // namespace rs
