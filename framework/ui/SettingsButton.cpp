/*
 * Fills a settings button's icon, label and click handler from values its caller supplies, testing
 * each part separately so that a button without, say, a label still gets the rest.
 */
#include "framework/ui/SettingsButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rs {

void SettingsButton::Reflect(FieldList<SettingsButton>& f) {
  f.Field("iconImage", &SettingsButton::iconImage);
  f.Field("nameText", &SettingsButton::nameText);
  f.Field("button", &SettingsButton::button);
}

void SettingsButton::Init(const std::string& name, std::shared_ptr<Sprite> icon,
                          std::function<void()> clickAction, const Color& iconColor,
                          const Color& textColor) {
  if (Image* image = iconImage.Get()) {
    image->SetSprite(std::move(icon));
    image->SetColor(iconColor);
  }
  if (Text* label = nameText.Get()) {
    label->SetText(name);
    label->SetColor(textColor);
  }
  // An empty action is not added, since calling an empty std::function throws.
  if (Button* b = button.Get(); b && clickAction) b->onClick.Add(*this, std::move(clickAction));
}

// The tint given to Init stays on the image; just the sprite changes.
void SettingsButton::SetIcon(std::shared_ptr<Sprite> icon) {
  if (Image* image = iconImage.Get()) image->SetSprite(std::move(icon));
}

}  // namespace rs
