#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace rs {

class VertexHelper;

/// What happens to text wider than its rectangle.
enum class HorizontalWrapMode { Wrap, Overflow };
/// What happens to lines below its rectangle.
enum class VerticalWrapMode { Truncate, Overflow };

/// Everything that decides how a label's text is laid out.
struct TextGenerationSettings {
  Font* font = nullptr;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  Color color = Color::White();
  /// The rectangle the text is laid out in, in the label's local units (one unit one pixel of
  /// the font at its size).
  Rect extents;
};

/// Lays out UTF-8 text with a font's real glyph metrics: lines broken at '\n' and, when
/// wrapping, at the last space that fits (or inside a word longer than the line), aligned in
/// the rectangle, with best fit choosing the largest size between the limits at which the text
/// fits. Emits one quad per visible glyph (spaces and line breaks advance only), corners
/// top-left, top-right, bottom-right, bottom-left, so the triangle stream has 6 vertices per
/// glyph. Keeps its working storage, so laying out text of a similar length allocates nothing.
class TextGenerator {
 public:
  /// Appends the text's glyph quads to `vertexHelper`, rendering the glyphs into the font's
  /// texture first.
  void Populate(std::string_view text, const TextGenerationSettings& settings,
                VertexHelper& vertexHelper);

  /// The size used by the last Populate (the best-fit size when best fit was on).
  int FontSizeUsed() const { return fontSizeUsed_; }
  /// Lines shown by the last Populate.
  int LineCount() const { return static_cast<int>(shownLines_); }
  /// Glyph quads emitted by the last Populate.
  int VisibleGlyphCount() const { return visibleGlyphs_; }

 private:
  struct Line {
    size_t begin;
    size_t end;
    float width;
  };

  void Decode(std::string_view text);
  /// Breaks the decoded text into lines at `size`; true when every line fits the width and, for
  /// truncating text, every line fits the height.
  bool Layout(const TextGenerationSettings& settings, int size);
  float Advance(const TextGenerationSettings& settings, int size, uint32_t codePoint) const;
  int BestFitSize(const TextGenerationSettings& settings);

  std::vector<uint32_t> codePoints_;
  std::vector<Line> lines_;
  size_t shownLines_ = 0;
  int fontSizeUsed_ = 0;
  int visibleGlyphs_ = 0;
};

template <>
struct EnumNames<HorizontalWrapMode> {
  static const std::array<std::pair<const char*, HorizontalWrapMode>, 2>& Names() {
    static const std::array<std::pair<const char*, HorizontalWrapMode>, 2> names{{
        {"Wrap", HorizontalWrapMode::Wrap},
        {"Overflow", HorizontalWrapMode::Overflow},
    }};
    return names;
  }
};

template <>
struct EnumNames<VerticalWrapMode> {
  static const std::array<std::pair<const char*, VerticalWrapMode>, 2>& Names() {
    static const std::array<std::pair<const char*, VerticalWrapMode>, 2> names{{
        {"Truncate", VerticalWrapMode::Truncate},
        {"Overflow", VerticalWrapMode::Overflow},
    }};
    return names;
  }
};

}  // namespace rs
