#pragma once

namespace rs {

class Engine;

/// The screen (or window) the game draws to: size in pixels and density. Backends set it at
/// start-up and on resizes; defaults are a 1080x1920 portrait phone at 400 dpi. Each engine has
/// its own screen; the static calls act on the current engine's (a screen set before any engine
/// is made is where every engine starts).
class Screen {
 public:
  Screen() = delete;

  /// Width in pixels; always at least 1.
  static int Width();
  /// Height in pixels; always at least 1.
  static int Height();
  /// Dots per inch; always positive.
  static float Dpi();
  /// One engine's width, height and density, whichever engine is running.
  static int Width(Engine& engine);
  static int Height(Engine& engine);
  static float Dpi(Engine& engine);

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
