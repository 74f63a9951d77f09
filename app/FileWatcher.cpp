/*
 * Detects changes by comparing whole snapshots of path, time and size. Changed limits how often
 * that happens; ChangedNow takes the new snapshot and keeps it when it differs, so one change is
 * reported once.
 */
#include "app/FileWatcher.h"

namespace rs {

namespace fs = std::filesystem;

namespace {

constexpr auto kLookInterval = std::chrono::milliseconds(500);

}  // namespace

// Look reads folders_, so folders_ must stay declared before last_ in the class.
FileWatcher::FileWatcher(std::vector<fs::path> folders)
    : folders_(std::move(folders)), last_(Look()), lastLook_(std::chrono::steady_clock::now()) {}

bool FileWatcher::Changed() {
  if (std::chrono::steady_clock::now() - lastLook_ < kLookInterval) return false;
  return ChangedNow();
}

bool FileWatcher::ChangedNow() {
  lastLook_ = std::chrono::steady_clock::now();
  Snapshot now = Look();
  if (now == last_) return false;
  last_ = std::move(now);
  return true;
}

FileWatcher::Snapshot FileWatcher::Look() const {
  Snapshot snapshot;
  for (const fs::path& folder : folders_) {
    std::error_code error;
    // A file that vanishes while the folder is read is simply not there this time.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    // A failed step ends the walk of this folder only.
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      if (snapshot.size() >= kMaxFiles) return snapshot;
      std::error_code statError;
      if (!it->is_regular_file(statError)) continue;
      const auto time = it->last_write_time(statError);
      const auto size = it->file_size(statError);
      // A file that cannot be measured is left out, and so reads as removed.
      if (!statError) snapshot[it->path()] = {time, size};
    }
  }
  return snapshot;
}

}  // namespace rs
