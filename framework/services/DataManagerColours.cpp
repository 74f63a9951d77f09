/*
 * Darkens colours by converting them to HSV, scaling v alone and converting back, which keeps hue
 * and saturation. The fourth component of a result is 1, whatever the input held.
 */
#include "framework/services/DataManager.h"

// DataManager: the colour helpers, worked in HSV.

#include <algorithm>
#include <cmath>

namespace rs {

namespace {

struct Hsv {
  // The hue is a fraction of a full turn, not degrees.
  float h, s, v;
};

Hsv RgbToHsv(Color c) {
  const float max = std::max({c.r, c.g, c.b});
  const float min = std::min({c.r, c.g, c.b});
  const float delta = max - min;
  Hsv hsv{0, 0, max};
  // Black would divide by zero below; it keeps hue and saturation 0.
  if (max == 0) return hsv;
  hsv.s = delta / max;
  if (delta == 0) return hsv;
  float sextant;
  if (max == c.r)
    sextant = (c.g - c.b) / delta;
  else if (max == c.g)
    sextant = 2 + (c.b - c.r) / delta;
  else
    sextant = 4 + (c.r - c.g) / delta;
  hsv.h = sextant / 6;
  // Hues between magenta and red come out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083,
  // which wraps to 0.917.
  if (hsv.h < 0) hsv.h += 1;
  return hsv;
}

Color HsvToRgb(Hsv hsv) {
  if (hsv.s == 0) return {hsv.v, hsv.v, hsv.v, 1};
  const float scaled = hsv.h * 6;
  const float sector = std::floor(scaled);
  const float f = scaled - sector;
  const float p = hsv.v * (1 - hsv.s);
  const float q = hsv.v * (1 - hsv.s * f);
  const float t = hsv.v * (1 - hsv.s * (1 - f));
  // The remainder sends a hue of exactly 1 (sector 6) back to red.
  switch (static_cast<int>(sector) % 6) {
    case 0:
      return {hsv.v, t, p, 1};
    case 1:
      return {q, hsv.v, p, 1};
    case 2:
      return {p, hsv.v, t, 1};
    case 3:
      return {p, q, hsv.v, 1};
    case 4:
      return {t, p, hsv.v, 1};
    default:
      return {hsv.v, p, q, 1};
  }
}

}  // namespace

Color DataManager::ConvertColorValueInHalf(Color color) {
  Hsv hsv = RgbToHsv(color);
  hsv.v *= 0.5f;
  return HsvToRgb(hsv);
}

Color DataManager::ReduceColorValueByRatio(Color color, float ratio) {
  Hsv hsv = RgbToHsv(color);
  // A ratio of 0.25 takes v from 0.8 to 0.6.
  hsv.v *= 1 - ratio;
  return HsvToRgb(hsv);
}

}  // namespace rs
