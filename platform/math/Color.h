#pragma once

#include <optional>
#include <string_view>

namespace rs {

/// RGBA colour with float channels, nominally in [0, 1]; default-constructed to (0,0,0,0).
struct Color {
  /// Red channel.
  float r = 0.0f;
  /// Green channel.
  float g = 0.0f;
  /// Blue channel.
  float b = 0.0f;
  /// Alpha channel; 0 is fully transparent.
  float a = 0.0f;

  /// Opaque white (1,1,1,1).
  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  /// Opaque black (0,0,0,1).
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  /// Fully transparent black (0,0,0,0).
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  /// Parses "#RRGGBB" (alpha 1) or "#RRGGBBAA", hex digits in either case; anything else,
  /// including surrounding spaces or a missing '#', gives nullopt.
  static std::optional<Color> FromHex(std::string_view text);

  /// True when every channel is exactly equal.
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

/// Multiplies channel by channel, as tinting one colour by another does.
Color operator*(Color lhs, Color rhs);
/// Scales every channel, alpha included, by s.
Color operator*(Color lhs, float s);
/// Blends channel by channel from a to b by t clamped to [0, 1].
Color Lerp(Color a, Color b, float t);

}  // namespace rs
