/*
 * Turns UTF-8 text into positioned glyph quads. Populate decodes the text to code points, lets
 * best fit search for a size if asked, breaks the text into lines at the final size, has the font
 * render the glyphs, then walks the shown lines and emits quads. Layout leaves its result in
 * lines_ and shownLines_, which each call overwrites, so the call for the size actually drawn must
 * come last.
 */
#include "platform/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Utf8.h"
#include "platform/ui/VertexHelper.h"

namespace rs {

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

bool IsSpace(uint32_t codePoint) { return codePoint == ' ' || codePoint == '\t'; }

}  // namespace

// Carriage returns are dropped, so "\r\n" counts as one line break.
void TextGenerator::Decode(std::string_view text) {
  codePoints_.clear();
  size_t pos = 0;
  uint32_t codePoint = 0;
  while (NextCodePoint(text, pos, codePoint)) {
    if (codePoint == '\r') continue;
    codePoints_.push_back(codePoint);
  }
}

// Gives the pen movement for one character: a tab moves like a space, while other control
// characters and glyphs without metrics move nothing. The font must not be null.
float TextGenerator::Advance(const TextGenerationSettings& settings, int size,
                             uint32_t codePoint) const {
  if (codePoint == '\t') codePoint = ' ';
  if (codePoint < 0x20) return 0;
  CharacterInfo info;
  if (!settings.font->GetGlyphMetrics(codePoint, size, settings.fontStyle, info)) return 0;
  return static_cast<float>(info.advance);
}

bool TextGenerator::Layout(const TextGenerationSettings& settings, int size) {
  lines_.clear();
  const float maxWidth = settings.extents.width;
  const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
  // Trailing blanks stay in the line's range but not in its width, so they affect neither
  // alignment nor the fit.
  auto push = [&](size_t begin, size_t end) {
    size_t visibleEnd = end;
    while (visibleEnd > begin && IsSpace(codePoints_[visibleEnd - 1])) --visibleEnd;
    float width = 0;
    for (size_t i = begin; i < visibleEnd; ++i) width += Advance(settings, size, codePoints_[i]);
    lines_.push_back({begin, end, width});
  };

  size_t lineStart = 0;
  size_t lastSpace = kNone;
  float pen = 0;
  for (size_t i = 0; i < codePoints_.size(); ++i) {
    const uint32_t codePoint = codePoints_[i];
    if (codePoint == '\n') {
      push(lineStart, i);
      lineStart = i + 1;
      lastSpace = kNone;
      pen = 0;
      continue;
    }
    const float advance = Advance(settings, size, codePoint);
    // Blanks never cause a break, and i > lineStart leaves at least one character on each wrapped
    // line, however narrow the box. With 10-unit characters and a width of 50, "aaa bbb" overflows
    // at the second b: the line ends at the space and the next starts at the first b.
    if (wrap && !IsSpace(codePoint) && pen + advance > maxWidth && i > lineStart) {
      if (lastSpace != kNone) {
        push(lineStart, lastSpace);
        lineStart = lastSpace + 1;
      } else {
        push(lineStart, i);  // a word longer than the line breaks where it overflows
        lineStart = i;
      }
      lastSpace = kNone;
      pen = 0;
      // Measures again the characters carried over to the new line; in that example the pen
      // restarts at 10, not 0.
      for (size_t j = lineStart; j < i; ++j) pen += Advance(settings, size, codePoints_[j]);
    }
    pen += advance;
    if (IsSpace(codePoint)) lastSpace = i;
  }
  // Runs even with nothing left, so empty text has one empty line and a final '\n' adds another.
  push(lineStart, codePoints_.size());

  bool fits = true;
  for (const Line& line : lines_) fits = fits && line.width <= maxWidth;
  const Font& font = *settings.font;
  const float lineHeight = font.LineHeight(size, settings.fontStyle) * settings.lineSpacing;
  const float glyphHeight = static_cast<float>(font.Ascent(size, settings.fontStyle) -
                                               font.Descent(size, settings.fontStyle));
  // The first line needs only the glyph height and each further one a line height more. With line
  // height 20, glyph height 18 and a box 60 high, three lines need 58 and fit, while a fourth
  // would need 78.
  shownLines_ = 0;
  while (shownLines_ < lines_.size() &&
         shownLines_ * lineHeight + glyphHeight <= settings.extents.height)
    ++shownLines_;
  // Judged before Overflow raises the count, so the height matters to best fit in that mode too.
  fits = fits && shownLines_ == lines_.size();
  if (settings.verticalOverflow == VerticalWrapMode::Overflow) shownLines_ = lines_.size();
  return fits;
}

// Binary search that relies on smaller sizes fitting whenever a larger one does. Limits of 10 and
// 40 try 25 first, then 33 if it fits or 17 if not. Swapped limits are accepted, and the smaller
// limit is returned when nothing fits.
int TextGenerator::BestFitSize(const TextGenerationSettings& settings) {
  int low = std::clamp(std::min(settings.resizeTextMinSize, settings.resizeTextMaxSize), 1, 1000);
  int high = std::clamp(std::max(settings.resizeTextMinSize, settings.resizeTextMaxSize), 1, 1000);
  int best = low;
  while (low <= high) {
    const int middle = (low + high) / 2;
    if (Layout(settings, middle)) {
      best = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return best;
}

void TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings,
                             VertexHelper& vertexHelper) {
  lines_.clear();
  shownLines_ = 0;
  visibleGlyphs_ = 0;
  fontSizeUsed_ = std::clamp(settings.fontSize, 1, 1000);
  if (!settings.font) return;
  Decode(text);
  if (settings.resizeTextForBestFit) fontSizeUsed_ = BestFitSize(settings);
  // Needed after best fit as well, because the last size the search tried may not be the one it
  // chose.
  Layout(settings, fontSizeUsed_);
  if (shownLines_ == 0) return;

  Font& font = *settings.font;
  const int size = fontSizeUsed_;
  const FontStyle style = settings.fontStyle;
  // Must come before the GetCharacterInfo calls below, whose texture coordinates go into the
  // quads.
  font.RequestCharactersInTexture(text, size, style);
  const int ascent = font.Ascent(size, style);
  const float lineHeight = font.LineHeight(size, style) * settings.lineSpacing;
  // Two lines with line height 20, ascent 15 and descent -3 make a block of 38; in a box 100 high,
  // middle alignment puts its top 31 below the box's top. A block taller than the box makes the
  // difference negative, so it spills out according to the alignment.
  const float blockHeight = (shownLines_ - 1) * lineHeight + (ascent - font.Descent(size, style));
  const Rect& box = settings.extents;
  const float top =
      box.YMax() - (box.height - blockHeight) * VerticalFractionFromTop(settings.alignment);

  for (size_t k = 0; k < shownLines_; ++k) {
    const Line& line = lines_[k];
    // Whole units keep glyph edges on pixel boundaries at a scale of one; halves round up, the
    // same on both sides of zero, so lines stay exactly one line height apart.
    const float baseline = std::floor(top - ascent - k * lineHeight + 0.5f);
    float pen = std::floor(
        box.XMin() + (box.width - line.width) * HorizontalFraction(settings.alignment) + 0.5f);
    for (size_t i = line.begin; i < line.end; ++i) {
      const uint32_t codePoint = codePoints_[i];
      CharacterInfo info;
      if (IsSpace(codePoint) || codePoint < 0x20 ||
          !font.GetCharacterInfo(codePoint, info, size, style)) {
        pen += Advance(settings, size, codePoint);
        continue;
      }
      // A glyph without area adds no quad but still moves the pen.
      if (info.GlyphWidth() > 0 && info.GlyphHeight() > 0) {
        const float x0 = pen + info.minX;
        const float x1 = pen + info.maxX;
        const float y0 = baseline + info.minY;
        const float y1 = baseline + info.maxY;
        const UIVertex quad[4] = {
            {Vector3(x0, y1, 0), settings.color, info.uvTopLeft},
            {Vector3(x1, y1, 0), settings.color, info.uvTopRight},
            {Vector3(x1, y0, 0), settings.color, info.uvBottomRight},
            {Vector3(x0, y0, 0), settings.color, info.uvBottomLeft},
        };
        vertexHelper.AddUIVertexQuad(quad);
        ++visibleGlyphs_;
      }
      pen += info.advance;
    }
  }
}

}  // namespace rs
