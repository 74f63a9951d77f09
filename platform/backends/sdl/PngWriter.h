#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace rs {

/// Writes RGBA images as PNG files.
class PngWriter {
 public:
  PngWriter() = delete;

  /// Writes `rgba` (width x height x 4 bytes, top row first) to `path`, through a temporary
  /// file beside it so that a failed write leaves no partial file and an existing file is
  /// replaced whole. Throws std::runtime_error naming the path when it cannot.
  static void Write(const std::string& path, std::span<const uint8_t> rgba, int width, int height);
};

}  // namespace rs
