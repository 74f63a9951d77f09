/*
 * Shows one rating star as lit or unlit through its image colour and border, and keeps the state
 * in a flag that the rating box reads when it counts stars.
 */
#include "framework/ui/RateStar.h"

#include "platform/ui/Image.h"

namespace rs {

void RateStar::Reflect(FieldList<RateStar>& f) {
  f.Field("normalColor", &RateStar::normalColor);
  f.Field("rateColor", &RateStar::rateColor);
  f.Field("border", &RateStar::border);
}

void RateStar::Awake() { image = GetGameObject().GetComponent<Image>(); }

void RateStar::Start() {
  if (Image* own = image.Get()) own->SetColor(normalColor);
  if (GameObject* frame = border.Get()) frame->SetActive(true);
}

void RateStar::Rate(bool value) {
  // The border is the inverse of the lit state.
  if (GameObject* frame = border.Get()) frame->SetActive(!value);
  if (Image* own = image.Get()) own->SetColor(value ? rateColor : normalColor);
  rate = value;
}

}  // namespace rs
