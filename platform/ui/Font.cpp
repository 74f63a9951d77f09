/*
 * Renders the glyphs of one font face on demand into a texture and records where each one lies.
 * RequestCharactersInTexture has to come before GetCharacterInfo, which only reads placements
 * already made. Place packs glyphs from left to right on shelves that run down the texture; when
 * no room is left, Grow doubles the texture or, at its largest size, empties it. Either change
 * makes earlier texture coordinates stale, so the request raises textureRebuilt at its end.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/core/StartupLog.h"
#include "platform/core/StreamBytes.h"
#include "platform/ui/Texture.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/detail/TtfFont.h"

namespace rs {

namespace {

constexpr int kInitialTextureSize = 512;
constexpr int kMaxTextureSize = 2048;
constexpr int kPadding = 1;  // empty pixels between glyphs, so filtering never bleeds
// Placements with room from the start: a game's labels use a few hundred glyph sizes at most.
constexpr size_t kReservedPlacements = 512;

// Rendering and Key both use the clamped size, so requests for sizes 0 and 1 share one placement.
int ClampSize(int size) { return std::clamp(size, 1, 1000); }
// FontStyle's members are SDL_ttf's style bits: bold 1, italic 2.
int StyleBits(FontStyle style) { return static_cast<int>(style) & 3; }

}  // namespace

Font::Font(std::unique_ptr<detail::TtfFont> face, std::string name)
    : face_(std::move(face)), name_(std::move(name)) {
  texture_ = std::make_shared<Texture>(kInitialTextureSize, kInitialTextureSize);
  texture_->SetName(name_ + " glyphs");
  placements_.reserve(kReservedPlacements);
}

Font::~Font() = default;

// Null means that the file could not be opened or held no usable face. The font is named after the
// file without folder and extension: "fonts/title.ttf" gives "title".
std::shared_ptr<Font> Font::LoadFile(const std::string& path) {
  const StartupLog::Span span("font", path);
  std::ifstream file(path, std::ios::binary);
  if (!file) return nullptr;
  std::vector<uint8_t> bytes = ReadStreamBytes<std::vector<uint8_t>>(file);
  auto face = detail::TtfFont::Open(std::move(bytes));
  if (!face) return nullptr;
  return std::shared_ptr<Font>(
      new Font(std::move(face), std::filesystem::path(path).stem().string()));
}

std::shared_ptr<Font> Font::System(std::string_view name) {
  // With only letters, digits, '-' and '_' allowed, a name cannot hold a path separator and so
  // stays a file directly in the system folder.
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  });
  if (!plain) return nullptr;
  // Kept for the rest of the process, so callers asking for the same name share one Font and its
  // texture. Failures are not stored, and a missing font is looked for again on the next call.
  static std::map<std::string, std::shared_ptr<Font>, std::less<>> loaded;
  if (auto it = loaded.find(name); it != loaded.end()) return it->second;
  auto font = LoadFile(std::string(kSystemFolder) + "/" + std::string(name) + ".ttf");
  if (font) loaded.emplace(std::string(name), font);
  return font;
}

// Packs the code point into bits 0 to 20, the style into bits 21 and 22 and the size above them.
// 'A' (65) in bold at size 20 gives 65 + 2097152 + 167772160 = 169869377.
uint64_t Font::Key(uint32_t codePoint, int size, FontStyle style) {
  return static_cast<uint64_t>(codePoint & 0x1FFFFF) |
         static_cast<uint64_t>(StyleBits(style)) << 21 |
         static_cast<uint64_t>(ClampSize(size)) << 23;
}

bool Font::HasCharacter(uint32_t codePoint) const { return face_->HasGlyph(codePoint); }

// Asks only the face, so it works for glyphs not yet in the texture; the texture coordinates keep
// their defaults until SetUvs fills them in. On failure `info` is left untouched.
bool Font::GetGlyphMetrics(uint32_t codePoint, int size, FontStyle style,
                           CharacterInfo& info) const {
  detail::TtfGlyphMetrics m;
  if (!face_->Metrics(codePoint, ClampSize(size), StyleBits(style), m)) return false;
  info = CharacterInfo{};
  info.index = codePoint;
  info.size = ClampSize(size);
  info.style = style;
  info.advance = m.advance;
  info.minX = m.minX;
  info.maxX = m.maxX;
  info.minY = m.minY;
  info.maxY = m.maxY;
  return true;
}

int Font::Ascent(int size, FontStyle style) const {
  return face_->Ascent(ClampSize(size), StyleBits(style));
}

int Font::Descent(int size, FontStyle style) const {
  return face_->Descent(ClampSize(size), StyleBits(style));
}

int Font::LineHeight(int size, FontStyle style) const {
  return face_->LineSkip(ClampSize(size), StyleBits(style));
}

void Font::RequestCharactersInTexture(std::string_view text, int size, FontStyle style) {
  bool placedAny = false;
  // Clearing the texture voids what this request placed before it, so the request runs again
  // once after a clear.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const uint32_t clearsBefore = clears_;
    size_t pos = 0;
    uint32_t codePoint = 0;
    // A character that cannot be placed is passed over, and the rest of the text still gets its
    // turn.
    while (NextCodePoint(text, pos, codePoint))
      if (!Find(Key(codePoint, size, style)) && Place(codePoint, size, style)) placedAny = true;
    if (clears_ == clearsBefore) break;
  }
  if (placedAny) texture_->MarkChanged();
  if (rebuiltPending_) {
    // Reset before the call, so a listener that requests characters itself does not raise the
    // event again for the same change.
    rebuiltPending_ = false;
    textureRebuilt.Invoke();
  }
}

bool Font::Place(uint32_t codePoint, int size, FontStyle style) {
  Placement placement;
  if (!GetGlyphMetrics(codePoint, size, style, placement.info)) return false;
  int width = 0;
  int height = 0;
  if (!face_->Render(codePoint, ClampSize(size), StyleBits(style), width, height, coverage_))
    return false;
  // A glyph without pixels, such as a space, takes no room but is still recorded, so that its
  // advance can be looked up.
  if (width > 0 && height > 0) {
    // Such a glyph would not fit even an empty texture of the largest size, and the loop below
    // would grow and clear without end.
    if (width + kPadding > kMaxTextureSize || height + kPadding > kMaxTextureSize) return false;
    for (;;) {
      // Opens a new shelf below the tallest glyph of the current one. At x 500 in a texture 512
      // wide, a glyph 20 wide needs 521 columns and moves down.
      if (shelfX_ + width + kPadding > texture_->Width()) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
      }
      if (shelfY_ + height + kPadding <= texture_->Height()) break;
      // The fit is tested afresh afterwards, as Grow has either enlarged the texture or moved the
      // shelf back to the top.
      Grow();
    }
    placement.x = shelfX_;
    placement.y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height);
    std::span<uint8_t> pixels = texture_->MutablePixels();
    const int textureWidth = texture_->Width();
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column) {
        const size_t i =
            (static_cast<size_t>(placement.y + row) * textureWidth + placement.x + column) * 4;
        // The colour is plain white, and only the fourth byte carries the glyph's shape.
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
        pixels[i + 3] = coverage_[static_cast<size_t>(row) * width + column];
      }
  }
  SetUvs(placement);
  const uint64_t key = Key(codePoint, size, style);
  // Find searches by halves, so the entries must stay sorted by key.
  const auto at = std::lower_bound(placements_.begin(), placements_.end(), key,
                                   [](const auto& entry, uint64_t k) { return entry.first < k; });
  placements_.insert(at, {key, placement});
  return true;
}

// The pointer holds only until the next insertion or clear, which may move or drop the entries.
const Font::Placement* Font::Find(uint64_t key) const {
  const auto at = std::lower_bound(placements_.begin(), placements_.end(), key,
                                   [](const auto& entry, uint64_t k) { return entry.first < k; });
  return at != placements_.end() && at->first == key ? &at->second : nullptr;
}

void Font::Grow() {
  // Doubling keeps every placement's pixels where they are (only their texture coordinates
  // change); at the largest size the texture starts over empty.
  const int oldWidth = texture_->Width();
  const int oldHeight = texture_->Height();
  // Testing the width is enough, as the texture starts square and both sides double together: 512,
  // 1024, 2048, then back to 512.
  if (oldWidth >= kMaxTextureSize) {
    texture_->Reinitialize(kInitialTextureSize, kInitialTextureSize);
    placements_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++clears_;
    rebuiltPending_ = true;
    return;
  }
  const std::vector<uint8_t> old(texture_->Pixels().begin(), texture_->Pixels().end());
  texture_->Reinitialize(oldWidth * 2, oldHeight * 2);
  std::span<uint8_t> pixels = texture_->MutablePixels();
  // Rows are copied one at a time because each is now twice as long; the old pixels fill the left
  // half.
  for (int row = 0; row < oldHeight; ++row)
    std::copy_n(old.begin() + static_cast<ptrdiff_t>(row) * oldWidth * 4, oldWidth * 4,
                pixels.begin() + static_cast<ptrdiff_t>(row) * oldWidth * 2 * 4);
  for (auto& [key, placement] : placements_) SetUvs(placement);
  // Coordinates changed: labels built with the old ones must rebuild.
  rebuiltPending_ = true;
}

// Coordinates are fractions of the texture's size, so this must run again after each resize:
// column 128 is u 0.25 at width 512 but 0.125 at 1024.
void Font::SetUvs(Placement& p) const {
  const float w = static_cast<float>(texture_->Width());
  const float h = static_cast<float>(texture_->Height());
  const float u0 = p.x / w;
  const float u1 = (p.x + p.info.GlyphWidth()) / w;
  const float v1 = 1 - p.y / h;  // rows count from the top, v from the bottom
  const float v0 = 1 - (p.y + p.info.GlyphHeight()) / h;
  p.info.uvBottomLeft = {u0, v0};
  p.info.uvBottomRight = {u1, v0};
  p.info.uvTopLeft = {u0, v1};
  p.info.uvTopRight = {u1, v1};
}

// False means the glyph was not requested in this size and style, could not be placed, or was lost
// when the texture was emptied.
bool Font::GetCharacterInfo(uint32_t codePoint, CharacterInfo& info, int size,
                            FontStyle style) const {
  const Placement* placement = Find(Key(codePoint, size, style));
  if (!placement) return false;
  info = placement->info;
  return true;
}

}  // namespace rs
