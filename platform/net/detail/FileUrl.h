#pragma once

#include <string>
#include <string_view>

namespace rs::detail {

/// The URL curl is given for `url`: a relative file URL ("file:folder/name") becomes an
/// absolute one below `assetsFolder`, every other URL stays as it is. Throws
/// std::invalid_argument naming the URL when it cannot be requested: empty, without a scheme, a
/// relative file URL with no path, a ".." step or a backslash, or a NUL byte anywhere.
std::string ResolveUrl(std::string_view url, std::string_view assetsFolder);

/// The file an absolute file URL ("file:///path" as ResolveUrl gives, or "file:/path") names, its
/// %XX escapes decoded; for a host without curl's file protocol. Throws std::invalid_argument when
/// `url` is no such URL or an escape is not two hex digits or stands for a NUL byte.
std::string FilePathOf(std::string_view url);

}  // namespace rs::detail
