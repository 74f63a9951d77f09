#pragma once

#include <memory>
#include <vector>

#include "framework/ui/BaseScreen.h"
#include "platform/core/Reflection.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"
#include "platform/ui/Sprite.h"

namespace rs {

class Button;
class Image;

/// A small settings panel: a close button, a sound on/off switch kept in the preferences
/// ("SoundState") and buttons that open the maker's three social pages; a press whose topmost
/// user-interface hit is the dimmed backdrop named "Blind" closes it too. Showing and hiding
/// are traced as {"ev":"screen","name":N,"shown":B}.
class SettingsScreen : public BaseScreen {
 public:
  /// The name of the backdrop whose press closes the screen.
  static constexpr const char* kBackdropName = "Blind";

  /// Does nothing.
  void Init() override {}
  /// Activates the screen with the sound icon showing the stored state: SoundOn when sound is
  /// stored on, SoundOff when off, so the first press visibly flips it.
  void Show() override;
  /// Deactivates the screen (the close button and the backdrop come here too).
  void OnClickBackButton() override;
  /// Flips the stored sound switch and shows the icon of the new state: SoundOff when sound was
  /// on, SoundOn when it was off.
  void OnClickSoundButton();

  /// Connects the close, sound and social buttons that are set.
  void Awake() override;
  /// Makes the pointer record for the current event system.
  void Start() override;
  /// While shown: a press whose topmost hit is the backdrop closes the screen.
  void Update() override;

  /// Editor fields: BackButton, SoundButton, SoundImage, SoundOn, SoundOff, FacebookButton,
  /// InstagramButton, TwitterButton.
  static void Reflect(FieldList<SettingsScreen>& f);

  Handle<Button> BackButton;
  Handle<Button> SoundButton;
  Handle<Image> SoundImage;
  std::shared_ptr<Sprite> SoundOn;
  std::shared_ptr<Sprite> SoundOff;
  Handle<Button> FacebookButton;
  Handle<Button> InstagramButton;
  Handle<Button> TwitterButton;

 private:
  void SetShown(bool shown);
  void ShowSoundIcon(bool soundOn);

  PointerEventData pointer;
  std::vector<RaycastResult> touchResults;  // kept between presses, so a press allocates nothing
};

}  // namespace rs
