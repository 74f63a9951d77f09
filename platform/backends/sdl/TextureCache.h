#pragma once

#include "platform/backends/sdl/Gl.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/backends/sdl/GlObject.h"

namespace rs {

class Texture;

/// GL copies of the user interface's textures: uploaded on first use and again whenever a
/// texture's pixels change, dropped once the texture is gone (or, for a texture known only by
/// its address, after it went unused for a while).
class TextureCache {
 public:
  /// Makes the plain white texture untextured graphics sample; needs a current GL context.
  TextureCache();

  /// The GL texture holding `texture`'s current pixels, or the plain white one for null.
  /// `owner`, when given, is the shared pointer `texture` came from: an entry whose owner has
  /// gone is made anew, so a new texture at a freed one's address never shows stale pixels.
  GLuint Get(const Texture* texture, const std::shared_ptr<const Texture>& owner);
  /// Ends a frame: now and then forgets the copies of textures that are gone.
  void EndFrame();
  /// The plain white texture.
  GLuint White() const { return white_.Name(); }
  /// Textures held, the white one not counted.
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    GlTexture gl;
    std::weak_ptr<const Texture> owner;
    bool hasOwner = false;
    uint32_t version = 0;
    int width = 0;
    int height = 0;
    uint64_t lastUsed = 0;
  };

  static bool IsStale(const Entry& entry, const Texture* texture,
                      const std::shared_ptr<const Texture>& owner);
  static void Upload(Entry& entry, const Texture& texture);

  GlTexture white_;
  std::unordered_map<const Texture*, Entry> entries_;
  uint64_t frame_ = 0;
};

}  // namespace rs
