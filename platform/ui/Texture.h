#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/math/Color.h"

namespace rs {

/// An RGBA image with 8 bits per channel, kept in memory for the drawing backend to upload.
/// Pixels are stored top row first; texture coordinates put v = 0 at the bottom row, and
/// GetPixel counts y from the bottom, as the user interface does.
class Texture {
 public:
  /// A texture of the given size (each side at least 1), every pixel transparent black.
  Texture(int width, int height);

  /// Decodes a texture from PNG or JPEG bytes; null when they are not such an image.
  static std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes);
  /// Reads and decodes an image file; null when it cannot be read or decoded.
  static std::shared_ptr<Texture> LoadFile(const std::string& path);
  /// Starts loading the image library in the background, for a program that will soon decode
  /// images: the first decode then finds it loaded instead of loading it.
  static void LoadDecoderAhead();

  /// Width in pixels, at least 1.
  int Width() const { return width_; }
  /// Height in pixels, at least 1.
  int Height() const { return height_; }
  /// The name it was loaded under (the file name without extension), or empty.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  /// Replaces size and pixels by the decoded PNG or JPEG image; false (texture unchanged) when
  /// the bytes are not such an image.
  bool LoadImage(std::span<const uint8_t> bytes);
  /// Changes the size; the pixels become transparent black.
  void Reinitialize(int width, int height);

  /// The pixel at column x, row y counted from the bottom; transparent black outside.
  Color GetPixel(int x, int y) const;
  /// Sets one pixel (y from the bottom); ignored outside the texture.
  void SetPixel(int x, int y, Color color);
  /// RGBA bytes, width x height x 4, top row first.
  std::span<const uint8_t> Pixels() const { return pixels_; }
  /// Writable pixels for code that fills the texture; call MarkChanged afterwards.
  std::span<uint8_t> MutablePixels() { return pixels_; }
  /// Exchanges the pixels with `pixels` when it holds as many bytes (a picture of the same size,
  /// top row first); false, and nothing exchanged, otherwise. Call MarkChanged afterwards.
  bool SwapPixels(std::vector<uint8_t>& pixels) {
    if (pixels.size() != pixels_.size()) return false;
    pixels_.swap(pixels);
    return true;
  }
  /// Records that the pixels changed, so the backend uploads them again.
  void MarkChanged() { ++version_; }
  /// Changes every time the size or pixels change.
  uint32_t Version() const { return version_; }
  /// A picture the drawing backend copies from elsewhere instead of Pixels, when it can: in the
  /// browser, the id of the video element a video texture shows. 0 (none) by default.
  int ExternalSource() const { return externalSource_; }
  void SetExternalSource(int source) { externalSource_ = source; }

 private:
  int width_;
  int height_;
  std::string name_;
  std::vector<uint8_t> pixels_;
  uint32_t version_ = 1;
  int externalSource_ = 0;
};

/// Texture fields read `{ "asset": "path.png" }` (PNG or JPEG below assets/) or null.
template <>
struct FieldTraits<std::shared_ptr<Texture>> {
  static void Read(std::shared_ptr<Texture>& out, const nlohmann::json& v, FieldReader& r);
  static void Copy(std::shared_ptr<Texture>& out, const std::shared_ptr<Texture>& in,
                   const CloneMap&) {
    out = in;
  }
};

}  // namespace rs
