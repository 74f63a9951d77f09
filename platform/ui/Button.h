#pragma once

#include "platform/core/Component.h"
#include "platform/core/MulticastAction.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/ui/PointerHandlers.h"

namespace rs {

class Graphic;

/// A pressable element: while interactable, a click on it raises onClick, and its target
/// graphic is tinted with the normal, pressed or disabled colour for its state. Each click is
/// traced as {"ev":"click","object":NAME}.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
 public:
  /// Raised on every click while the button is interactable and active.
  MulticastAction<> onClick;

  /// Whether clicks count; true by default.
  bool Interactable() const { return interactable_; }
  /// Switches clicks on or off; the tint follows at once.
  void SetInteractable(bool value);
  /// True when active, enabled and interactable.
  bool IsInteractable() const;
  /// The graphic tinted by the button's state; when unset at creation, the graphic on the
  /// button's own object.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  /// Tints for the idle, pressed and non-interactable states.
  Color NormalColor() const { return normalColor_; }
  void SetNormalColor(Color color);
  Color PressedColor() const { return pressedColor_; }
  void SetPressedColor(Color color);
  Color DisabledColor() const { return disabledColor_; }
  void SetDisabledColor(Color color);
  /// True between a pointer-down on the button and its release.
  bool IsPressed() const { return pressed_; }

  /// Raises onClick as a click would, when interactable and active.
  void Press();

  /// Pointer handlers: down shows the pressed tint, up the normal one, a click presses.
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;

  /// Takes the graphic on its own object as target graphic when none was set.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Editor fields: interactable, targetGraphic, normalColor, pressedColor, disabledColor.
  static void Reflect(FieldList<Button>& f);

 private:
  void ApplyTint() const;

  bool interactable_ = true;
  Handle<Graphic> targetGraphic_;
  Color normalColor_ = Color::White();
  Color pressedColor_{0.7843f, 0.7843f, 0.7843f, 1};
  Color disabledColor_{0.7843f, 0.7843f, 0.7843f, 0.5f};
  bool pressed_ = false;
};

}  // namespace rs
