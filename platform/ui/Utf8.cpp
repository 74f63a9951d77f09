/*
 * Decodes one code point per call, so a caller loops until false; each true result moves the
 * position by at least one byte, which makes such a loop end.
 */
#include "platform/ui/Utf8.h"

namespace rs {

bool NextCodePoint(std::string_view text, size_t& pos, uint32_t& codePoint) {
  if (pos >= text.size()) return false;
  const auto lead = static_cast<uint8_t>(text[pos]);
  int length = 0;
  uint32_t value = 0;
  uint32_t minimum = 0;
  if (lead < 0x80) {
    codePoint = lead;
    ++pos;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  }
  // The length test guards the reads below. C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
  bool valid = length > 0 && pos + length <= text.size();
  for (int i = 1; valid && i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[pos + i]);
    if ((next & 0xC0) != 0x80) valid = false;
    value = (value << 6) | (next & 0x3F);
  }
  // The minimum refuses overlong forms: C0 80 gives 0, below 0x80. Surrogates are refused too.
  if (!valid || value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    codePoint = 0xFFFD;
    ++pos;
    return true;
  }
  codePoint = value;
  pos += length;
  return true;
}

}  // namespace rs
