#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/MulticastAction.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector.h"

namespace rs {

namespace detail {
class TtfFont;
}
class Texture;

/// Style a label asks its font for; bold and italic are drawn by slanting and emboldening the
/// font's own outlines.
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

/// What a font knows of one character rendered into its texture, in pixels at the requested
/// size: the glyph box relative to the pen on the baseline (y up) and its place in the texture.
struct CharacterInfo {
  /// The code point.
  uint32_t index = 0;
  /// Size in pixels and style the info is for.
  int size = 0;
  FontStyle style = FontStyle::Normal;
  /// Pen movement to the next glyph.
  int advance = 0;
  /// Glyph box: x from the pen, y up from the baseline.
  int minX = 0;
  int maxX = 0;
  int minY = 0;
  int maxY = 0;
  /// Texture coordinates of the box's corners in the font's texture (zero before it is placed).
  Vector2 uvBottomLeft{0, 0};
  Vector2 uvBottomRight{0, 0};
  Vector2 uvTopLeft{0, 0};
  Vector2 uvTopRight{0, 0};

  /// Box size in pixels.
  int GlyphWidth() const { return maxX - minX; }
  int GlyphHeight() const { return maxY - minY; }
};

/// A TrueType font with the real glyph metrics of its outlines (through FreeType) and a texture
/// into which the characters labels use are rendered on request.
class Font {
 public:
  ~Font();

  /// Reads a TrueType file; null when it cannot be read or is not a font.
  static std::shared_ptr<Font> LoadFile(const std::string& path);
  /// A font from the system's font folder by file name without extension ("DejaVuSans",
  /// "DejaVuSans-Bold"), shared by every caller; null for an unknown name or one that is not a
  /// plain file name.
  static std::shared_ptr<Font> System(std::string_view name);
  /// The folder System looks in: the fonts-dejavu-core package's.
  static constexpr const char* kSystemFolder = "/usr/share/fonts/truetype/dejavu";

  /// The file name without extension ("DejaVuSans").
  const std::string& Name() const { return name_; }

  /// True when the font has a glyph for the code point.
  bool HasCharacter(uint32_t codePoint) const;
  /// Box and advance of a character for layout, without touching the texture; false when the
  /// font lacks the glyph. Sizes are clamped to 1-1000 pixels.
  bool GetGlyphMetrics(uint32_t codePoint, int size, FontStyle style, CharacterInfo& info) const;
  /// Pixels from the baseline to the top of the tallest glyphs at that size.
  int Ascent(int size, FontStyle style) const;
  /// Pixels from the baseline down to the lowest glyphs (negative).
  int Descent(int size, FontStyle style) const;
  /// Distance between two baselines at that size.
  int LineHeight(int size, FontStyle style) const;

  /// Renders every character of the UTF-8 text that is not yet in the texture. When the texture
  /// has to grow or be cleared, every earlier placement is void and textureRebuilt is raised.
  void RequestCharactersInTexture(std::string_view text, int size, FontStyle style);
  /// The character's metrics and texture coordinates; false when it was not requested at that
  /// size and style since the texture was last rebuilt, or the font lacks it.
  bool GetCharacterInfo(uint32_t codePoint, CharacterInfo& info, int size, FontStyle style) const;
  /// The texture holding the rendered characters: white, with coverage in alpha.
  const std::shared_ptr<Texture>& MaterialTexture() const { return texture_; }

  /// Raised after the texture was rebuilt; labels using the font request their characters again.
  MulticastAction<> textureRebuilt;

 private:
  struct Placement {
    CharacterInfo info;
    int x = 0;  // top-left pixel in the texture, rows counted from the top
    int y = 0;
  };

  Font(std::unique_ptr<detail::TtfFont> face, std::string name);
  static uint64_t Key(uint32_t codePoint, int size, FontStyle style);
  bool Place(uint32_t codePoint, int size, FontStyle style);
  const Placement* Find(uint64_t key) const;
  void Grow();
  void SetUvs(Placement& placement) const;

  std::unique_ptr<detail::TtfFont> face_;
  std::string name_;
  std::shared_ptr<Texture> texture_;
  // Sorted by key, with room reserved, so a label showing a glyph for the first time mid-play
  // does not allocate.
  std::vector<std::pair<uint64_t, Placement>> placements_;
  std::vector<uint8_t> coverage_;  // scratch for one rendered glyph
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  uint32_t clears_ = 0;
  bool rebuiltPending_ = false;
};

template <>
struct EnumNames<FontStyle> {
  static const std::array<std::pair<const char*, FontStyle>, 4>& Names() {
    static const std::array<std::pair<const char*, FontStyle>, 4> names{{
        {"Normal", FontStyle::Normal},
        {"Bold", FontStyle::Bold},
        {"Italic", FontStyle::Italic},
        {"BoldAndItalic", FontStyle::BoldAndItalic},
    }};
    return names;
  }
};

/// Font fields read `{ "asset": "font.ttf" }`, the name of a system font ("DejaVuSans") or
/// null.
template <>
struct FieldTraits<std::shared_ptr<Font>> {
  static void Read(std::shared_ptr<Font>& out, const nlohmann::json& v, FieldReader& r);
  static void Copy(std::shared_ptr<Font>& out, const std::shared_ptr<Font>& in, const CloneMap&) {
    out = in;
  }
};

}  // namespace rs
