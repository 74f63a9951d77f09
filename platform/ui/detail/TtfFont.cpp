/*
 * Keeps one font file in memory and opens an SDL_ttf face from it for each size and style asked
 * for. At is the gate to them: it checks the size, looks in the cache and opens what is missing,
 * and the measuring and rendering methods go through it. Faces stay open until the font is
 * destroyed.
 */
#include "platform/ui/detail/TtfFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace rs::detail {

namespace {

// TTF_Init is counted, so it is called only when SDL_ttf is not running yet.
bool EnsureTtf() { return TTF_WasInit() > 0 || TTF_Init() == 0; }

}  // namespace

std::unique_ptr<TtfFont> TtfFont::Open(std::vector<uint8_t> bytes) {
  if (bytes.empty() || !EnsureTtf()) return nullptr;
  std::unique_ptr<TtfFont> font(new TtfFont(std::move(bytes)));
  // Opening one face proves that the bytes are a usable font; it stays cached, and HasGlyph asks
  // the same one.
  if (!font->At(16, TTF_STYLE_NORMAL)) return nullptr;
  return font;
}

TtfFont::~TtfFont() {
  // Runs before the members are destroyed, so the faces close while the bytes they read still
  // exist.
  for (auto& [key, face] : faces_) TTF_CloseFont(face);
}

TTF_Font* TtfFont::At(int size, int style) {
  if (size < 1 || size > 1000) return nullptr;
  const auto key = std::make_pair(size, style);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
  // The stream only points into bytes_, which therefore must not change or be reallocated while a
  // face is open.
  SDL_RWops* stream = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  if (!stream) return nullptr;
  // The 1 gives the stream to SDL_ttf, which closes it with the face or when opening fails. A
  // failure is not cached, so the next call tries again.
  TTF_Font* face = TTF_OpenFontRW(stream, 1, size);
  if (!face) return nullptr;
  TTF_SetFontStyle(face, style);
  TTF_SetFontHinting(face, TTF_HINTING_NORMAL);
  faces_.emplace(key, face);
  return face;
}

bool TtfFont::HasGlyph(uint32_t codePoint) {
  TTF_Font* face = At(16, TTF_STYLE_NORMAL);
  return face && TTF_GlyphIsProvided32(face, codePoint) != 0;
}

bool TtfFont::Metrics(uint32_t codePoint, int size, int style, TtfGlyphMetrics& out) {
  TTF_Font* face = At(size, style);
  if (!face || !TTF_GlyphIsProvided32(face, codePoint)) return false;
  return TTF_GlyphMetrics32(face, codePoint, &out.minX, &out.maxX, &out.minY, &out.maxY,
                            &out.advance) == 0;
}

int TtfFont::Ascent(int size, int style) {
  TTF_Font* face = At(size, style);
  return face ? TTF_FontAscent(face) : 0;
}

int TtfFont::Descent(int size, int style) {
  TTF_Font* face = At(size, style);
  return face ? TTF_FontDescent(face) : 0;
}

int TtfFont::LineSkip(int size, int style) {
  TTF_Font* face = At(size, style);
  return face ? TTF_FontLineSkip(face) : 0;
}

bool TtfFont::Render(uint32_t codePoint, int size, int style, int& width, int& height,
                     std::vector<uint8_t>& coverage) {
  TtfGlyphMetrics m;
  if (!Metrics(codePoint, size, style, m)) return false;
  width = std::max(m.maxX - m.minX, 0);
  height = std::max(m.maxY - m.minY, 0);
  coverage.assign(static_cast<size_t>(width) * height, 0);
  // A glyph without ink, such as a space, succeeds with an empty buffer.
  if (width == 0 || height == 0) return true;
  TTF_Font* face = At(size, style);
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face, codePoint, SDL_Color{255, 255, 255, 255});
  if (!rendered) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return false;
  // SDL_ttf draws the pen origin at x = max(0, -minX) and the baseline at the ascent line.
  const int left = std::max(0, -m.minX) + m.minX;
  // With an ascent of 12 and a maxY of 9, the glyph's box starts at row 3 of the surface.
  const int top = TTF_FontAscent(face) - m.maxY;
  SDL_LockSurface(rgba);
  const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
  for (int y = 0; y < height; ++y) {
    const int sy = top + y;
    // Box pixels outside the rendered surface keep the zero set by assign.
    if (sy < 0 || sy >= rgba->h) continue;
    for (int x = 0; x < width; ++x) {
      const int sx = left + x;
      if (sx < 0 || sx >= rgba->w) continue;
      // The glyph is drawn in white, so its coverage is in the alpha byte, the fourth of each
      // pixel.
      coverage[static_cast<size_t>(y) * width + x] = pixels[sy * rgba->pitch + sx * 4 + 3];
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace rs::detail
