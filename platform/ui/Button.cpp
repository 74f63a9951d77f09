/*
 * Tints a target graphic by the button's state and invokes onClick on a click. Setters and pointer
 * handlers update the state, then ApplyTint derives the colour from it.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/MathFields.h"
#include "platform/core/Trace.h"
#include "platform/ui/Graphic.h"

namespace rs {

void Button::Reflect(FieldList<Button>& f) {
  f.Field("interactable", &Button::interactable_);
  f.Field("targetGraphic", &Button::targetGraphic_);
  f.Field("normalColor", &Button::normalColor_);
  f.Field("pressedColor", &Button::pressedColor_);
  f.Field("disabledColor", &Button::disabledColor_);
}

void Button::Awake() {
  // A graphic that is already set is kept; the one on the same object is only the fallback.
  if (!targetGraphic_) targetGraphic_ = GetGameObject().GetComponent<Graphic>();
}

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() {
  // Forgets the press, so the button does not come back pressed when enabled again.
  pressed_ = false;
  if (Graphic* graphic = targetGraphic_.Get()) graphic->CrossFadeColor(normalColor_);
}

void Button::SetInteractable(bool value) {
  interactable_ = value;
  if (!value) pressed_ = false;
  ApplyTint();
}

bool Button::IsInteractable() const { return interactable_ && IsActiveAndEnabled(); }

Graphic* Button::TargetGraphic() const { return targetGraphic_.Get(); }

void Button::SetTargetGraphic(Graphic* graphic) {
  targetGraphic_ = graphic;
  ApplyTint();
}

void Button::SetNormalColor(Color color) {
  normalColor_ = color;
  ApplyTint();
}

void Button::SetPressedColor(Color color) {
  pressedColor_ = color;
  ApplyTint();
}

void Button::SetDisabledColor(Color color) {
  disabledColor_ = color;
  ApplyTint();
}

void Button::ApplyTint() const {
  Graphic* graphic = targetGraphic_.Get();
  if (!graphic) return;
  // Disabled wins over pressed, and pressed over normal.
  graphic->CrossFadeColor(!interactable_ ? disabledColor_
                          : pressed_     ? pressedColor_
                                         : normalColor_);
}

void Button::Press() {
  // Checked at the click as well, since the button may have been switched off after the pointer
  // went down.
  if (!IsInteractable()) return;
  if (Trace::Enabled()) Trace::Emit("click", {{"object", GetGameObject().Name()}});
  onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
  // No interactable check here: a release clears the press even if the button was switched off
  // meanwhile.
  pressed_ = false;
  ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace rs
