#include "platform/math/Color.h"

#include <cstddef>

#include "platform/math/Mathf.h"

namespace rs {

namespace {

// Returns the value of one hex digit, or -1 for any other character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the two-digit channel starting at index, or returns false when a digit is not hex.
bool ReadChannel(std::string_view text, std::size_t index, float& channel) {
  const int high = HexDigit(text[index]);
  const int low = HexDigit(text[index + 1]);
  if (high < 0 || low < 0) return false;
  channel = static_cast<float>(high * 16 + low) / 255.0f;
  return true;
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
  constexpr std::size_t kRgbLength = 7;
  constexpr std::size_t kRgbaLength = 9;
  if (text.size() != kRgbLength && text.size() != kRgbaLength) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  Color color{0.0f, 0.0f, 0.0f, 1.0f};
  if (!ReadChannel(text, 1, color.r) || !ReadChannel(text, 3, color.g) ||
      !ReadChannel(text, 5, color.b)) {
    return std::nullopt;
  }
  if (text.size() == kRgbaLength && !ReadChannel(text, 7, color.a)) return std::nullopt;
  return color;
}

Color operator*(Color lhs, Color rhs) {
  return {lhs.r * rhs.r, lhs.g * rhs.g, lhs.b * rhs.b, lhs.a * rhs.a};
}

Color operator*(Color lhs, float s) { return {lhs.r * s, lhs.g * s, lhs.b * s, lhs.a * s}; }

Color Lerp(Color a, Color b, float t) {
  return {Mathf::Lerp(a.r, b.r, t), Mathf::Lerp(a.g, b.g, t), Mathf::Lerp(a.b, b.b, t),
          Mathf::Lerp(a.a, b.a, t)};
}

}  // namespace rs
