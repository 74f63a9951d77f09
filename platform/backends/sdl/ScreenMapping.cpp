/*
 * Keeps the fixed scale between logical pixels and drawable pixels, and converts window and touch
 * positions into logical screen points. Open must come first, as it records the scale and the
 * opening sizes that Resize works from. Mouse positions are turned into window fractions and then
 * share the touch path.
 */
#include "platform/backends/sdl/ScreenMapping.h"

#include <algorithm>
#include <cmath>

namespace rs {

namespace {

PixelSize AtLeastOne(PixelSize size) { return {std::max(size.width, 1), std::max(size.height, 1)}; }

// Rounds to the nearest pixel but never gives less than 1, so later divisions by a size stay
// defined.
int Scaled(int pixels, float factor) {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * factor)));
}

}  // namespace

PixelSize ScreenMapping::FitWindow(PixelSize logical, PixelSize usable) {
  logical = AtLeastOne(logical);
  usable = AtLeastOne(usable);
  // For 1080 x 1920 in 1920 x 960 the candidates are 1, 1.78 and 0.5, so the window is 540 x 960.
  const float factor =
      std::min({1.0f, static_cast<float>(usable.width) / static_cast<float>(logical.width),
                static_cast<float>(usable.height) / static_cast<float>(logical.height)});
  return {Scaled(logical.width, factor), Scaled(logical.height, factor)};
}

void ScreenMapping::Open(PixelSize logical, PixelSize window, PixelSize drawable) {
  openedLogical_ = AtLeastOne(logical);
  openedDrawable_ = AtLeastOne(drawable);
  scale_ = static_cast<float>(openedDrawable_.width) / static_cast<float>(openedLogical_.width);
  logical_ = openedLogical_;
  window_ = AtLeastOne(window);
  drawable_ = openedDrawable_;
}

void ScreenMapping::Resize(PixelSize window, PixelSize drawable) {
  // A minimised window shows nothing; the screen keeps the size it will be restored to.
  if (window.width < 1 || window.height < 1 || drawable.width < 1 || drawable.height < 1) return;
  window_ = window;
  drawable_ = drawable;
  // Recomputing the opening size could miss it: 1080 x 1920 opened on a 540 x 961 drawable has
  // scale 0.5, which would give a height of 1922.
  logical_ = drawable_ == openedDrawable_ ? openedLogical_
                                          : PixelSize{Scaled(drawable_.width, 1 / scale_),
                                                      Scaled(drawable_.height, 1 / scale_)};
}

Vector2 ScreenMapping::WindowToScreen(float x, float y) const {
  return TouchToScreen((x + 0.5f) / static_cast<float>(window_.width),
                       (y + 0.5f) / static_cast<float>(window_.height));
}

Vector2 ScreenMapping::TouchToScreen(float x, float y) const {
  // Touch y grows downwards and screen y upwards, hence 1 - y.
  return {x * static_cast<float>(logical_.width), (1 - y) * static_cast<float>(logical_.height)};
}

}  // namespace rs
