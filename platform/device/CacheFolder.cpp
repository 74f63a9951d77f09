/*
 * Picks the cache folder from the environment and, as a separate step, creates it. Picking touches
 * no disk and reports failure as an empty path, which PrepareCacheFolder turns into an exception.
 */
#include "platform/device/CacheFolder.h"

#include <cstdlib>

namespace rs {

std::filesystem::path DefaultCacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // A relative or empty value is not absolute, so it falls through to HOME.
  if (xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "railstrike";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".cache" / "railstrike";
  return {};
}

void PrepareCacheFolder(const std::filesystem::path& folder) {
  if (folder.empty())
    throw CacheFolderError("no cache folder: neither XDG_CACHE_HOME nor HOME is set");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    throw CacheFolderError(folder.string() +
                           ": cannot create the cache folder: " + error.message());
  if (!std::filesystem::is_directory(folder, error))
    throw CacheFolderError(folder.string() + ": the cache folder is not a folder");
}

}  // namespace rs
