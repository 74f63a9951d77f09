#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/FileError.h"

namespace rs {

/// What every JSON file the program reads may hold at most; more is refused with a FileError
/// before anything is built from it (docs/scene-format.md, docs/input-script.md).
struct JsonLimits {
  /// The largest file read, in bytes (64 MiB).
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;
  /// The deepest nesting of arrays and objects inside one another.
  static constexpr size_t kMaxDepth = 256;
};

/// One RFC 6901 reference token: "~" becomes "~0" and "/" becomes "~1".
std::string JsonPointerToken(std::string_view key);

/// Reads a whole regular file of at most JsonLimits::kMaxFileBytes. A folder, a device, a FIFO, a
/// larger file or a path holding a NUL byte is refused at once with FileError(display, "", ...),
/// without waiting on the file or reading more than the limit.
std::string ReadDocumentFile(const std::filesystem::path& path, const std::string& display);

/// Parses one JSON document. A syntax error throws FileError with "line L, column C" (columns
/// count UTF-8 characters, from 1); a key given twice in one object, nesting deeper than
/// JsonLimits::kMaxDepth and a number beyond the range of a double throw at the pointer of the
/// offending value. The parse itself never recurses on the machine stack.
nlohmann::json ParseDocument(std::string_view text, const std::string& display);

/// ReadDocumentFile, then ParseDocument.
nlohmann::json LoadDocument(const std::filesystem::path& path, const std::string& display);

}  // namespace rs
