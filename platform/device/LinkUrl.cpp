/*
 * Judges a URL by its scheme alone, the text before the first colon.
 */
#include "platform/device/LinkUrl.h"

#include <array>
#include <string>

namespace rs {

bool IsTabLink(std::string_view url) {
  static constexpr std::array<std::string_view, 4> kSchemes = {"http", "https", "mailto", "market"};
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  // Lowers ASCII letters only, so "HTTPS" matches whatever the C locale is.
  for (char& c : scheme)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const std::string_view allowed : kSchemes)
    if (scheme == allowed) return true;
  return false;
}

}  // namespace rs
