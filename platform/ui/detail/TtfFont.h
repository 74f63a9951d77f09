#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace rs::detail {

/// Box and advance of one glyph at one size, in pixels: x from the pen position, y up from the
/// baseline.
struct TtfGlyphMetrics {
  int minX = 0;
  int maxX = 0;
  int minY = 0;
  int maxY = 0;
  int advance = 0;
};

/// A TrueType font read by SDL_ttf (FreeType) from bytes it keeps, opened once per size and
/// style on demand. Needs no video subsystem.
class TtfFont {
 public:
  /// Null when the bytes are not a font SDL_ttf can open.
  static std::unique_ptr<TtfFont> Open(std::vector<uint8_t> bytes);
  ~TtfFont();
  TtfFont(const TtfFont&) = delete;
  TtfFont& operator=(const TtfFont&) = delete;

  /// True when the font has a glyph for the code point.
  bool HasGlyph(uint32_t codePoint);
  /// Metrics of the glyph; false when the font lacks it or the size is unusable.
  bool Metrics(uint32_t codePoint, int size, int style, TtfGlyphMetrics& out);
  /// Pixels from the baseline up to the top of the tallest glyphs.
  int Ascent(int size, int style);
  /// Pixels from the baseline down to the bottom of the lowest glyphs (negative).
  int Descent(int size, int style);
  /// Recommended distance between baselines.
  int LineSkip(int size, int style);
  /// Renders the glyph's box (as Metrics gives it) as coverage bytes, `width` x `height`, top
  /// row first; false when it cannot.
  bool Render(uint32_t codePoint, int size, int style, int& width, int& height,
              std::vector<uint8_t>& coverage);

 private:
  explicit TtfFont(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  TTF_Font* At(int size, int style);

  std::vector<uint8_t> bytes_;  // SDL_ttf reads the font from these bytes for its whole life
  std::map<std::pair<int, int>, TTF_Font*> faces_;
};

}  // namespace rs::detail
