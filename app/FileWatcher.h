#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace rs {

/// Notices when files below a set of folders change on disk: one is written, added or removed.
/// It looks by modification time and size, at most twice a second, so a check costs nothing
/// most frames; editors that save by writing a new file and renaming it are noticed too.
class FileWatcher {
 public:
  /// Most files one watcher looks at; the rest of a larger tree goes unnoticed.
  static constexpr size_t kMaxFiles = 20'000;

  /// Watches every regular file below each of `folders` (a folder that does not exist is
  /// watched for appearing). Takes the first look at once.
  explicit FileWatcher(std::vector<std::filesystem::path> folders);

  /// True when something changed since the last look that reported a change (or the first
  /// look); looks again only when half a second has passed since the last look.
  bool Changed();
  /// Looks now whatever the time, as Changed does.
  bool ChangedNow();

 private:
  struct Stamp {
    std::filesystem::file_time_type time;
    uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  using Snapshot = std::map<std::filesystem::path, Stamp>;

  Snapshot Look() const;

  std::vector<std::filesystem::path> folders_;
  Snapshot last_;
  std::chrono::steady_clock::time_point lastLook_;
};

}  // namespace rs
