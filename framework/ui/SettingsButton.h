#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/ui/Sprite.h"

namespace rs {

class Button;
class Image;
class Text;

/// A labelled icon button for settings lists.
class SettingsButton : public Component {
 public:
  /// Sets the icon sprite and paints it `iconColor`, writes `name` into the label and paints it
  /// `textColor`, and adds `clickAction` to the button's clicks; listeners accumulate when
  /// called again. Parts that are not set are skipped.
  void Init(const std::string& name, std::shared_ptr<Sprite> icon,
            std::function<void()> clickAction, const Color& iconColor, const Color& textColor);
  /// Replaces the icon sprite.
  void SetIcon(std::shared_ptr<Sprite> icon);

  /// Editor fields: iconImage, nameText, button.
  static void Reflect(FieldList<SettingsButton>& f);

  Handle<Image> iconImage;
  Handle<Text> nameText;
  Handle<Button> button;
};

}  // namespace rs
