#pragma once

#include <filesystem>
#include <string>

namespace rs {

/// The one place the runner finds its assets: the assets folder itself, and the scene and input
/// script files named on the command line. Sounds, fonts and textures that scenes name are found
/// below the folder by the scene loader.
class AssetFolder {
 public:
  /// Where `make install` puts the assets, relative to the folder of the installed binary.
  static constexpr const char* kInstalledBesideBinary = "../share/railstrike/assets";

  /// `given` (--assets) when not empty; else the installed folder beside the running binary
  /// (kInstalledBesideBinary); else the source tree's assets/. Throws BadOption when `given` is
  /// not a folder, std::runtime_error when no folder is found at all.
  static AssetFolder Find(const std::string& given);

  /// The folder, absolute.
  const std::filesystem::path& Root() const { return root_; }
  /// The scene file for --scene `given`: the default stage when empty, else File(given).
  std::filesystem::path Scene(const std::string& given) const;
  /// The file for a path option `given` (--input): an absolute path as it is; a relative one
  /// from the working folder when a file is there, else below Root(). Throws FileError naming
  /// `given` and the path below Root() when neither place has it.
  std::filesystem::path File(const std::string& given) const;

 private:
  explicit AssetFolder(std::filesystem::path root) : root_(std::move(root)) {}
  std::filesystem::path root_;
};

}  // namespace rs
