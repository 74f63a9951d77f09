// IsWebAddress of the browser build, which has no curl to parse a URL with: the same answer
// for what the framework asks it (a catalogue's or a video's location), read off the text.
#include "platform/net/WebAddress.h"

#include <string>

namespace rs {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (size_t i = 0; i < lowerPrefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerPrefix[i]) return false;
  }
  return true;
}

// The host of an authority ("user@host:port"): a name or address, or a bracketed IPv6 address,
// and a port of digits only; empty when it has none or is malformed.
std::string_view HostOf(std::string_view authority) {
  const size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  size_t hostEnd = authority.size();
  if (authority.starts_with('[')) {
    hostEnd = authority.find(']');
    if (hostEnd == std::string_view::npos) return {};
    ++hostEnd;
  } else {
    hostEnd = authority.find(':');
    if (hostEnd == std::string_view::npos) hostEnd = authority.size();
  }
  const std::string_view port = authority.substr(hostEnd);
  if (!port.empty()) {
    if (port.front() != ':' || port.size() > 6) return {};
    for (const char c : port.substr(1))
      if (c < '0' || c > '9') return {};
  }
  return authority.substr(0, hostEnd);
}

}  // namespace

bool IsWebAddress(std::string_view text) {
  for (const unsigned char c : text)
    if (c <= 0x20 || c == 0x7F) return false;  // curl refuses spaces and control characters
  size_t rest = 0;
  if (StartsWithIgnoringCase(text, "http://"))
    rest = 7;
  else if (StartsWithIgnoringCase(text, "https://"))
    rest = 8;
  else
    return false;
  const std::string_view after = text.substr(rest);
  return !HostOf(after.substr(0, after.find_first_of("/?#"))).empty();
}

}  // namespace rs
