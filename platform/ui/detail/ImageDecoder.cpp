/*
 * Turns compressed image bytes into a tightly packed RGBA buffer. The signature check comes first,
 * so unsupported data is refused before the image library is loaded. SDL surfaces live only inside
 * the call, and each is freed on the path that ends its use.
 */
#include "platform/ui/detail/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/ui/detail/ImageLibrary.h"

namespace rs::detail {

namespace {

/// "PNG" or "JPG" by the bytes' signature, else null: other formats SDL_image knows are refused.
const char* ImageType(std::span<const uint8_t> bytes) {
  static const uint8_t png[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), png, 8) == 0) return "PNG";
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return "JPG";
  return nullptr;
}

}  // namespace

bool DecodeImage(std::span<const uint8_t> bytes, int& width, int& height,
                 std::vector<uint8_t>& rgba) {
  const char* type = ImageType(bytes);
  // SDL takes the stream's size as an int, so larger inputs are refused before the cast.
  if (!type || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
  std::string unavailable;
  const ImageFunctions* image = LoadedImageLibrary(unavailable);
  if (!image) return false;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!stream) return false;
  // The 1 hands the stream over: the loader closes it even when decoding fails, so it must not be
  // closed here.
  SDL_Surface* decoded = image->loadTyped(stream, 1, type);
  if (!decoded) return false;
  // RGBA32 means the byte order R, G, B, A on any machine, whatever layout the file decoded to.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!converted) return false;
  width = converted->w;
  height = converted->h;
  rgba.resize(static_cast<size_t>(width) * height * 4);
  SDL_LockSurface(converted);
  const auto* source = static_cast<const uint8_t*>(converted->pixels);
  // Surface rows may be padded: at width 3 a row holds 12 bytes but pitch may be larger, so rows
  // are copied singly.
  for (int row = 0; row < height; ++row)
    std::memcpy(rgba.data() + static_cast<size_t>(row) * width * 4,
                source + static_cast<size_t>(row) * converted->pitch,
                static_cast<size_t>(width) * 4);
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return width > 0 && height > 0;
}

}  // namespace rs::detail
