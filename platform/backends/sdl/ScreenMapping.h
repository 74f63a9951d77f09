#pragma once

#include "platform/math/Vector.h"

namespace rs {

/// Size of a window or screen in whole pixels (or window points).
struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(PixelSize, PixelSize) = default;
};

/// How the game's screen (Screen's logical pixels) lies in the window: the window shows the
/// logical screen scaled by a factor fixed when it opened, so a 1080 x 1920 phone screen can be
/// shown smaller on a desktop; when the window is resized the logical screen follows its new
/// drawable size at the same factor (and so its orientation).
class ScreenMapping {
 public:
  /// The window size, in points, that shows a logical screen of `logical` pixels within
  /// `usable` points: scaled down (never up) by one factor until both sides fit; each side at
  /// least 1.
  static PixelSize FitWindow(PixelSize logical, PixelSize usable);

  /// Fixes the mapping of a window just opened for a logical screen of `logical` pixels, now
  /// `window` points and `drawable` pixels in size.
  void Open(PixelSize logical, PixelSize window, PixelSize drawable);
  /// Follows a resize: the logical screen becomes the drawable size over the fixed factor
  /// (exactly the size asked at opening while the drawable keeps its first size); an empty
  /// size (a minimised window) changes nothing.
  void Resize(PixelSize window, PixelSize drawable);

  /// The logical screen's size in pixels.
  PixelSize Logical() const { return logical_; }
  /// The drawable's size in pixels.
  PixelSize Drawable() const { return drawable_; }
  /// Drawable pixels per logical pixel.
  float Scale() const { return scale_; }

  /// A window position (points from the top-left corner) as a logical screen point (pixels from
  /// the bottom-left corner), taken at the middle of the window pixel it names.
  Vector2 WindowToScreen(float x, float y) const;
  /// A touch position (fractions of the window from the top-left corner) as a screen point.
  Vector2 TouchToScreen(float x, float y) const;

 private:
  PixelSize logical_{1, 1};
  PixelSize window_{1, 1};
  PixelSize drawable_{1, 1};
  PixelSize openedLogical_{1, 1};
  PixelSize openedDrawable_{1, 1};
  float scale_ = 1;
};

}  // namespace rs
