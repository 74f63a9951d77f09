/*
 * Resolves the folder and file names a user gives into paths. Find settles the root folder once,
 * trying its candidates in order and stopping at the first that is a folder; Scene and File then
 * build on that root. Lookups use the error_code forms, so a path that cannot be examined counts
 * as absent and the search goes on.
 */
#include "app/AssetFolder.h"

#include <stdexcept>
#include <system_error>

#include "app/CommandLine.h"
#include "platform/core/FileError.h"
#include "platform/core/OneLine.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

/// The folder of the running binary; empty when the system does not say.
fs::path BinaryFolder() {
  std::error_code error;
  const fs::path binary = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : binary.parent_path();
}

}  // namespace

AssetFolder AssetFolder::Find(const std::string& given) {
  if (!given.empty()) {
    if (!IsFolder(given)) throw BadOption(OneLine("--assets: no folder " + given));
    return AssetFolder(fs::absolute(given).lexically_normal());
  }
  if (const fs::path binary = BinaryFolder(); !binary.empty()) {
    // From /usr/bin this gives /usr/bin/../share/railstrike/assets, which normalizes to
    // /usr/share/railstrike/assets.
    const fs::path installed = (binary / kInstalledBesideBinary).lexically_normal();
    if (IsFolder(installed)) return AssetFolder(installed);
  }
  const fs::path source = fs::path(RS_SOURCE_DIR) / "assets";
  if (IsFolder(source)) return AssetFolder(source);
  throw std::runtime_error("no assets folder beside the binary or in " + source.string() +
                           "; give one with --assets DIR");
}

fs::path AssetFolder::Scene(const std::string& given) const {
  // The default is returned without a look at the disk, unlike a name passed to File.
  if (given.empty()) return root_ / "scenes" / "main.json";
  return File(given);
}

fs::path AssetFolder::File(const std::string& given) const {
  const fs::path file(given);
  std::error_code error;
  // The working folder wins when both places have the file.
  if (file.is_absolute() || fs::exists(file, error)) return file;
  const fs::path below = root_ / file;
  // Named as the user typed it, with the one other place it was looked for.
  if (!fs::exists(below, error))
    throw FileError(given, "",
                    "no such file here or below the assets folder (" + below.string() + ")");
  return below;
}

}  // namespace rs
