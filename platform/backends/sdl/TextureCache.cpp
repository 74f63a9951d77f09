#include "platform/backends/sdl/TextureCache.h"

#include "platform/ui/Texture.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace rs {

namespace {

// Frames a texture known only by its address may go undrawn before its copy is let go.
constexpr uint64_t kUnusedFrames = 600;

void SetSampling() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

#ifdef __EMSCRIPTEN__
// The page's video elements copy their picture into the bound texture themselves
// (platform/video's browser decoder sets Module.rsUploadPicture).
// clang-format off
EM_JS(int, rs_upload_picture, (int source, int width, int height, int sameSize), {
  var upload = Module["rsUploadPicture"];
  return upload ? upload(source, width, height, sameSize) : 0;
});
// clang-format on
#endif

// Uploads the texture's picture from its external source into the bound texture; false when
// there is none (or it has no picture of the texture's size) and the pixels are to be uploaded.
bool UploadExternal([[maybe_unused]] const Texture& texture, [[maybe_unused]] bool sameSize) {
#ifdef __EMSCRIPTEN__
  if (texture.ExternalSource() != 0)
    return rs_upload_picture(texture.ExternalSource(), texture.Width(), texture.Height(),
                             sameSize ? 1 : 0) != 0;
#endif
  return false;
}

void UploadPixels(const Texture& texture, bool sameSize) {
  if (sameSize)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), GL_RGBA,
                    GL_UNSIGNED_BYTE, texture.Pixels().data());
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.Pixels().data());
}

}  // namespace

TextureCache::TextureCache() {
  const uint8_t white[4] = {255, 255, 255, 255};
  glBindTexture(GL_TEXTURE_2D, white_.Name());
  SetSampling();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
}

bool TextureCache::IsStale(const Entry& entry, const Texture* texture,
                           const std::shared_ptr<const Texture>& owner) {
  if (entry.hasOwner && entry.owner.expired()) return true;
  return owner && (!entry.hasOwner || entry.owner.lock().get() != texture);
}

GLuint TextureCache::Get(const Texture* texture, const std::shared_ptr<const Texture>& owner) {
  if (!texture) return white_.Name();
  auto it = entries_.find(texture);
  if (it != entries_.end() && IsStale(it->second, texture, owner)) {
    entries_.erase(it);
    it = entries_.end();
  }
  if (it == entries_.end()) {
    it = entries_.try_emplace(texture).first;
    it->second.owner = owner;
    it->second.hasOwner = owner != nullptr;
  }
  Entry& entry = it->second;
  entry.lastUsed = frame_;
  if (entry.version != texture->Version() || entry.width != texture->Width() ||
      entry.height != texture->Height())
    Upload(entry, *texture);
  return entry.gl.Name();
}

void TextureCache::Upload(Entry& entry, const Texture& texture) {
  glBindTexture(GL_TEXTURE_2D, entry.gl.Name());
  const bool sameSize = entry.width == texture.Width() && entry.height == texture.Height();
  if (!sameSize) SetSampling();
  if (!UploadExternal(texture, sameSize)) UploadPixels(texture, sameSize);
  entry.version = texture.Version();
  entry.width = texture.Width();
  entry.height = texture.Height();
}

void TextureCache::EndFrame() {
  ++frame_;
  if (frame_ % 64 != 0) return;  // a sweep now and then is enough
  // A texture still alive may be drawn again (a screen shown later); only one with no owner to
  // ask is let go for going unused.
  std::erase_if(entries_, [this](const auto& item) {
    const Entry& entry = item.second;
    return entry.hasOwner ? entry.owner.expired() : frame_ - entry.lastUsed > kUnusedFrames;
  });
}

}  // namespace rs
