#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace rs::detail {

/// Decodes PNG or JPEG bytes with SDL_image into RGBA rows, top row first; false when the bytes
/// are not a decodable image. Needs no video subsystem.
bool DecodeImage(std::span<const uint8_t> bytes, int& width, int& height,
                 std::vector<uint8_t>& rgba);

}  // namespace rs::detail
