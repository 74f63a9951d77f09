#pragma once

namespace rs {

/// The screen (or window) the game draws to: size in pixels and density. Backends set it at
/// start-up and on resizes; defaults are a 1080x1920 portrait phone at 400 dpi.
class Screen {
 public:
  Screen() = delete;

  /// Width in pixels; always at least 1.
  static int Width();
  /// Height in pixels; always at least 1.
  static int Height();
  /// Dots per inch; always positive.
  static float Dpi();

  /// Sets the width; values below 1 are ignored.
  static void SetWidth(int width);
  /// Sets the height; values below 1 are ignored.
  static void SetHeight(int height);
  /// Sets both sides; each value below 1 is ignored.
  static void SetSize(int width, int height);
  /// Sets the density; values that are not positive are ignored.
  static void SetDpi(float dpi);
};

}  // namespace rs
