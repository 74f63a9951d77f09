#include "platform/net/detail/FileUrl.h"

#include <stdexcept>

namespace rs::detail {

namespace {

constexpr std::string_view kFileScheme = "file:";

[[noreturn]] void Refuse(std::string_view url, std::string_view why) {
  throw std::invalid_argument("GET " + std::string(url) + ": " + std::string(why));
}

// Every byte but the unreserved ones and "/" as %XX, which curl's file protocol decodes again,
// so that spaces and "#" or "?" in a file name stay part of the path.
std::string EscapePath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                      (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                      byte == '~' || byte == '/';
    if (kept) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

/// True when `url` starts with a scheme and its ":" (RFC 3986: a letter, then letters, digits,
/// "+", "-" or "."), so that curl is never left to guess one and look a bare name up as a host.
bool HasScheme(std::string_view url) {
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (url.empty() || !letter(url.front())) return false;
  for (const char c : url.substr(1)) {
    if (c == ':') return true;
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

bool ClimbsOut(std::string_view relative) {
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    if (relative.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string FilePathOf(std::string_view url) {
  // "file:///path" or the short "file:/path"; "file://host/path" names another machine.
  std::string_view path;
  if (url.starts_with("file:///"))
    path = url.substr(7);
  else if (url.starts_with("file:/") && !url.starts_with("file://"))
    path = url.substr(5);
  else
    Refuse(url, "not an absolute file URL");
  std::string out;
  out.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '%') {
      out += path[i];
      continue;
    }
    const int high = i + 2 < path.size() ? HexDigit(path[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(path[i + 2]) : -1;
    if (low < 0) Refuse(url, "a % in the file URL is not followed by two hex digits");
    if (high == 0 && low == 0) Refuse(url, "the file URL has an escaped NUL byte");
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::string ResolveUrl(std::string_view url, std::string_view assetsFolder) {
  if (url.empty()) Refuse(url, "the URL is empty");
  if (url.find('\0') != std::string_view::npos) Refuse(url, "the URL has a NUL byte");
  if (!HasScheme(url)) Refuse(url, "the URL names no scheme (http://, https:// or file:)");
  if (!url.starts_with(kFileScheme) || url.substr(kFileScheme.size()).starts_with('/'))
    return std::string(url);
  const std::string_view relative = url.substr(kFileScheme.size());
  if (relative.empty()) Refuse(url, "the file URL names no file");
  if (relative.find('\\') != std::string_view::npos)
    Refuse(url, "a file URL takes \"/\" between folders, not a backslash");
  if (ClimbsOut(relative)) Refuse(url, "a relative file URL may not leave the assets folder");
  std::string folder(assetsFolder);
  if (!folder.ends_with('/')) folder += '/';
  return "file://" + EscapePath(folder) + EscapePath(relative);
}

}  // namespace rs::detail
