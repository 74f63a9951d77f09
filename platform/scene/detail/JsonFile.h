#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rs::detail {

/// One RFC 6901 reference token: "~" becomes "~0" and "/" becomes "~1".
std::string PointerToken(std::string_view key);

/// Reads a whole file; throws SceneError(display, "", ...) when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path, const std::string& display);

/// Parses one JSON document. A syntax error throws SceneError with "line L, column C" (columns
/// count characters, from 1); a key given twice in one object throws at the second one's pointer.
nlohmann::json ParseJson(const std::string& text, const std::string& display);

}  // namespace rs::detail
