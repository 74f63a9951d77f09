#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rs {

/// Reads the UTF-8 code point at `pos` and moves `pos` past it; a malformed sequence reads as
/// U+FFFD and skips one byte. False at the end of the text.
bool NextCodePoint(std::string_view text, size_t& pos, uint32_t& codePoint);

}  // namespace rs
