/*
 * Keeps an image as RGBA bytes and fills it from encoded files, a resize or single pixels. Loading
 * from a file goes through Decode to LoadImage, which replaces size and pixels together. Each
 * change made here raises version_, by which a user of the texture can tell that its copy is out
 * of date.
 */
#include "platform/ui/Texture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/StartupLog.h"
#include "platform/core/StreamBytes.h"
#include "platform/ui/detail/ImageDecoder.h"
#include "platform/ui/detail/ImageLibrary.h"

namespace rs {

namespace {

// Clamps first so out-of-range channels cannot wrap around in the byte; 0.5 becomes 127.5 and
// rounds to 128.
uint8_t ToByte(float channel) {
  return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Texture::Texture(int width, int height) : width_(1), height_(1) { Reinitialize(width, height); }

std::shared_ptr<Texture> Texture::Decode(std::span<const uint8_t> bytes) {
  auto texture = std::make_shared<Texture>(1, 1);
  if (!texture->LoadImage(bytes)) return nullptr;
  return texture;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
  const StartupLog::Span span("image", path);
  std::ifstream file(path, std::ios::binary);
  if (!file) return nullptr;
  const std::vector<uint8_t> bytes = ReadStreamBytes<std::vector<uint8_t>>(file);
  return Decode(bytes);
}

void Texture::LoadDecoderAhead() { detail::LoadImageLibraryAhead(); }

// Decodes into locals, so a failure leaves size, pixels and version as they were.
bool Texture::LoadImage(std::span<const uint8_t> bytes) {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  if (!detail::DecodeImage(bytes, width, height, rgba)) return false;
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  ++version_;
  return true;
}

void Texture::Reinitialize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  // The cast comes first so the product is computed in size_t and cannot overflow int.
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  ++version_;
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  // Flips y because the top row is stored first: in a 4 x 3 texture, pixel (1, 0) is in stored row
  // 2, at byte (2 * 4 + 1) * 4 = 36.
  const size_t i = (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f,
          pixels_[i + 3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const size_t i = (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
  pixels_[i] = ToByte(color.r);
  pixels_[i + 1] = ToByte(color.g);
  pixels_[i + 2] = ToByte(color.b);
  pixels_[i + 3] = ToByte(color.a);
  ++version_;
}

}  // namespace rs
