/*
 * Maps cache names to paths below the cache folder, checks local paths and writes files whole. A
 * path counts as cached when it begins with the folder from CacheFolder, then "/" and a name. Such
 * names must pass CacheNameFault and go to the WholeFile calls that take folder and name apart; a
 * path elsewhere is refused only for a NUL byte and is written as given. WriteWhole itself checks
 * nothing, so callers run IsAllowedLocalPath first, as WriteCacheText does.
 */
#include "framework/services/DataManager.h"

// DataManager: the cache folder, the check of cache paths and whole writes into the cache.

#include <filesystem>
#include <system_error>

#include "framework/services/DataManagerShared.h"
#include "platform/core/Log.h"
#include "platform/core/OneLine.h"
#include "platform/device/Application.h"
#include "platform/storage/WholeFile.h"

namespace rs {

namespace fs = std::filesystem;

namespace detail {

/// The longest piece of outside text quoted in a log line or an error.
constexpr size_t kQuoteLimit = 80;

std::string Quote(std::string_view text) {
  if (text.size() > kQuoteLimit) return "\"" + OneLine(text.substr(0, kQuoteLimit)) + "...\"";
  return "\"" + OneLine(text) + "\"";
}

std::string_view CacheNameIn(std::string_view localPath, std::string_view folder) {
  // The size test comes first so that the index below stays in range. The "/" test keeps out
  // siblings: with the folder "/tmp/c", the path "/tmp/cache/a" starts with it but has "a" at
  // index 6.
  if (folder.empty() || localPath.size() <= folder.size() || !localPath.starts_with(folder) ||
      localPath[folder.size()] != '/')
    return {};
  // The view points into the caller's path and must not outlive it. It is empty for the folder
  // plus a bare "/", just as for a path elsewhere.
  return localPath.substr(folder.size() + 1);
}

std::string WriteWhole(const std::string& localPath, std::span<const uint8_t> bytes) {
  const std::string folder = DataManager::CacheFolder();
  const std::string_view name = CacheNameIn(localPath, folder);
  return name.empty() ? WholeFile::Write(localPath, bytes)
                      : WholeFile::WriteBelow(folder, std::string(name), bytes);
}

}  // namespace detail

namespace {

using detail::CacheNameIn;
using detail::Quote;
using detail::WriteWhole;

/// Why a cache name is refused, or null when it is fine.
const char* CacheNameFault(std::string_view name) {
  if (name.empty()) return "it is empty";
  if (name.front() == '/') return "it starts with \"/\"";
  // Matches anywhere in the name, so "a..b" is refused as well as "../a".
  if (name.find("..") != std::string_view::npos) return "it holds \"..\"";
  if (name.find('\\') != std::string_view::npos) return "it holds a backslash";
  if (name.find('\0') != std::string_view::npos) return "it holds a NUL byte";
  return nullptr;
}

}  // namespace

void DataManager::FindAndCreateFolder(const std::string& localPath) {
  if (!IsAllowedLocalPath(localPath)) return;
  const size_t slash = localPath.rfind('/');
  // A bare file name, or a file directly below "/", has no folder to create.
  if (slash == std::string::npos || slash == 0) return;
  const std::string cacheFolder = CacheFolder();
  const std::string_view name = CacheNameIn(localPath, cacheFolder);
  if (!name.empty()) {
    const std::string failure =
        WholeFile::CreateFoldersBelow(cacheFolder, fs::path(std::string(name)).parent_path());
    if (!failure.empty()) Log::Error("DataManager: " + OneLine(failure));
    return;
  }
  const fs::path folder = localPath.substr(0, slash);
  std::error_code error;
  if (fs::is_directory(folder, error)) return;
  // Sets the error afresh, so what the test above left there for a missing folder is not logged.
  fs::create_directories(folder, error);
  if (error)
    Log::Error("DataManager: cannot create the folder " + Quote(folder.string()) + ": " +
               error.message());
}

std::string DataManager::CacheFolder() { return Application::TemporaryCachePath(); }

std::optional<std::string> DataManager::CachePath(std::string_view name) {
  if (const char* fault = CacheNameFault(name)) {
    Log::Error("DataManager: refused the cache name " + Quote(name) + ": " + fault);
    return std::nullopt;
  }
  const std::string folder = CacheFolder();
  if (folder.empty()) {
    // "/" + name would be a path below the root of the file system.
    Log::Error("DataManager: no cache folder for the cache name " + Quote(name));
    return std::nullopt;
  }
  return folder + "/" + std::string(name);
}

bool DataManager::IsAllowedLocalPath(std::string_view localPath) {
  const std::string folder = CacheFolder();
  // Spelled out instead of calling CacheNameIn, whose empty result would not tell a path elsewhere
  // from the folder plus "/"; the latter has to reach CacheNameFault and be refused as empty.
  if (folder.empty() || localPath.size() <= folder.size() || !localPath.starts_with(folder) ||
      localPath[folder.size()] != '/') {
    // A path elsewhere is the caller's choice; only a NUL byte makes it no path at all.
    if (localPath.find('\0') == std::string_view::npos) return true;
    Log::Error("DataManager: refused the local path " + Quote(localPath) + ": it holds a NUL byte");
    return false;
  }
  const std::string_view name = localPath.substr(folder.size() + 1);
  if (const char* fault = CacheNameFault(name)) {
    Log::Error("DataManager: refused the cache path " + Quote(localPath) + ": its name " + fault);
    return false;
  }
  return true;
}

bool DataManager::WriteCacheText(const std::string& localPath, std::string_view text) {
  if (!IsAllowedLocalPath(localPath)) return false;
  const std::string failure =
      WriteWhole(localPath, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (failure.empty()) return true;
  Log::Error("DataManager: " + OneLine(failure));
  return false;
}

}  // namespace rs
