/*
 * Saves an RGBA image as a PNG in two steps: the image library writes a temporary file, which is
 * then renamed to the wanted path. Everything that can be checked beforehand is checked first, and
 * each failure after the save begins removes the temporary before throwing.
 */
#include "platform/backends/sdl/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/ui/detail/ImageLibrary.h"

namespace rs {

void PngWriter::Write(const std::string& path, std::span<const uint8_t> rgba, int width,
                      int height) {
  // The cast makes the product a size_t; 1080 x 1920 needs 8,294,400 bytes. A longer span is
  // accepted and its excess ignored.
  if (width < 1 || height < 1 || rgba.size() < static_cast<size_t>(width) * height * 4)
    throw std::runtime_error(path + ": no image to write");
  std::string unavailable;
  const detail::ImageFunctions* image = detail::LoadedImageLibrary(unavailable);
  if (!image) throw std::runtime_error(path + ": cannot write the PNG: " + unavailable);
  // SDL only reads the pixels; the surface wraps them without a copy.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) throw std::runtime_error(path + ": cannot write the PNG: " + SDL_GetError());
  // The rename below replaces whatever the path names: a device or a folder must stay.
  std::error_code statError;
  // This follows symbolic links, so a link to a device counts as the device. A path that does not
  // exist yet passes.
  const auto existing = std::filesystem::status(path, statError);
  if (std::filesystem::exists(existing) && !std::filesystem::is_regular_file(existing)) {
    SDL_FreeSurface(surface);
    throw std::runtime_error(path + ": not an ordinary file; the PNG is not written");
  }
  // The process id keeps two processes writing the same path from sharing a temporary.
  const std::string temporary = path + ".tmp" + std::to_string(getpid());
  const int status = image->savePng(surface, temporary.c_str());
  SDL_FreeSurface(surface);
  std::error_code error;
  if (status != 0) {
    const std::string reason = IMG_GetError();
    std::filesystem::remove(temporary, error);
    throw std::runtime_error(path + ": cannot write the PNG: " + reason);
  }
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    // A separate error code is used, so that the removal does not overwrite the rename's reason
    // before it is reported.
    std::filesystem::remove(temporary, ignored);
    throw std::runtime_error(path + ": cannot write the PNG: " + error.message());
  }
}

}  // namespace rs
