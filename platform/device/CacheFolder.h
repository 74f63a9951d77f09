#pragma once

#include <filesystem>
#include <stdexcept>

namespace rs {

/// A cache folder that cannot be made or is not a folder.
class CacheFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The cache folder when none is given: $XDG_CACHE_HOME/railstrike when that variable holds an
/// absolute path, else $HOME/.cache/railstrike; empty when neither variable is usable.
std::filesystem::path DefaultCacheFolder();

/// Creates the cache folder (and its parents) when missing; throws CacheFolderError naming the
/// folder when it cannot be created or is not a folder.
void PrepareCacheFolder(const std::filesystem::path& folder);

}  // namespace rs
