#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Helpers the DataManager's source files share; not part of its interface.
namespace rs::detail {

/// `text` in double quotes on one line, cut after 80 characters, for a log line or an error.
std::string Quote(std::string_view text);
/// The cache name in a cache path (what follows the cache folder and "/"); empty for a path
/// elsewhere.
std::string_view CacheNameIn(std::string_view localPath, std::string_view folder);
/// Writes a load's result whole: below the cache folder without following a symbolic link
/// there, so that a link planted in the cache cannot send the file elsewhere; at a path of the
/// caller's own choosing as given. Returns the error, empty on success.
std::string WriteWhole(const std::string& localPath, std::span<const uint8_t> bytes);

}  // namespace rs::detail
