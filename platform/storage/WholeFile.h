#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

/// Whole-file reads and writes for files that must never be seen half written (cached downloads).
/// A write goes to a partial file beside the target, is flushed to the disk and then renamed over
/// the target, so a reader finds the old file, the new one or none, never a part of either; the
/// folder is flushed last, so the rename itself survives a power cut.
class WholeFile {
 public:
  WholeFile() = delete;

  /// What every partial file's name holds: "<target name>" + kPartialMarker + "<pid>-<n>". Two
  /// dots cannot occur in a cache name that passed DataManager's check, so a partial file never
  /// takes the place of a cache file.
  static constexpr std::string_view kPartialMarker = "..partial-";

  /// The file's bytes, or nothing when it is not a regular file or cannot be read whole.
  static std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& path);
  /// The file's bytes as text (no conversion), or nothing as for ReadBytes.
  static std::optional<std::string> ReadText(const std::filesystem::path& path);

  /// Replaces the file at `path` by `bytes` whole or not at all, creating its folder (with missing
  /// parents) first. Returns an empty string on success, else what failed, naming the path; on
  /// failure the file that was there is untouched and no partial file is left, except when only
  /// the folder's final flush failed: the new file is then in place but may not outlive a power
  /// cut.
  static std::string Write(const std::filesystem::path& path, std::span<const uint8_t> bytes);
  /// Write for text, stored as its bytes.
  static std::string WriteText(const std::filesystem::path& path, std::string_view text);

  /// True for the name of a partial file that Write makes (not for a finished file).
  static bool IsPartialName(std::string_view fileName);
  /// Removes every partial file below `folder` (left when a write was cut off by a crash or a
  /// power loss); returns how many went. A missing folder has none.
  static int RemovePartialFiles(const std::filesystem::path& folder);
};

}  // namespace rs
