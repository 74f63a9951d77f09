#pragma once

#include <optional>

namespace rs {

class Engine;

/// Which way up the device is held.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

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
  /// Dots per inch; 0 when the device reports no density.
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
  /// Sets the density; 0 stands for a device that reports none, negative and NaN values are
  /// ignored.
  static void SetDpi(float dpi);

  /// The orientation set, or else the one the screen's shape gives: LandscapeLeft when it is
  /// wider than tall, Portrait otherwise (a desktop window has no sensor).
  static ScreenOrientation Orientation();
  static ScreenOrientation Orientation(Engine& engine);
  /// Sets the orientation the device reports; nullopt goes back to the screen's shape.
  static void SetOrientation(std::optional<ScreenOrientation> orientation);
};

}  // namespace rs
