// Paths a file names: assets below the assets folder, template files inside the asset tree.

#include <system_error>

#include "platform/scene/detail/SceneLoading.h"

namespace rs::detail {
namespace {

/// True when `path` (absolute and normal) is `folder` or lies below it.
bool Inside(const fs::path& path, const fs::path& folder) {
  // Compares whole path components, which a text prefix test would not: for the folder /a/assets,
  // /a/assets/x gives "x" and is inside, while /a/assets2 gives "../assets2" and is not. The
  // folder itself gives "." and counts as inside. An empty result means the two have no common
  // root.
  const fs::path rel = path.lexically_relative(folder);
  return !rel.empty() && *rel.begin() != "..";
}

fs::path AbsoluteNormal(const fs::path& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal();
}

}  // namespace

fs::path FileIdentity(const fs::path& path) {
  std::error_code ec;
  // Resolves links and dots in the part of the path that exists, so different spellings of one
  // file get the same identity. The file need not exist.
  fs::path canonical = fs::weakly_canonical(path, ec);
  return ec ? fs::absolute(path).lexically_normal() : canonical;
}

fs::path TemplateTreeRoot(const fs::path& file, const fs::path& assetsRoot) {
  const fs::path folder = AbsoluteNormal(file).parent_path();
  // A scene at assets/scenes/a.json may use templates from all of assets; a scene outside the
  // assets folder is limited to its own folder.
  if (!assetsRoot.empty()) {
    const fs::path assets = AbsoluteNormal(assetsRoot);
    if (Inside(folder, assets)) return assets;
  }
  return folder;
}

fs::path TemplateFilePath(const SourceFile& from, const std::string& pointer,
                          const std::string& text, const fs::path& treeRoot,
                          const fs::path& assetsRoot) {
  const std::string quoted = "template file path \"" + text + "\"";
  if (text.find('\0') != std::string::npos)
    throw SceneError(from.display, pointer, quoted + " holds a NUL byte");
  const fs::path rel(text);
  // Catches a Windows path such as C:x too, which has a drive but is not absolute.
  if (rel.has_root_path())
    throw SceneError(from.display, pointer, quoted + " must be relative to the file naming it");
  // ".." is allowed while the result stays in the tree: from assets/scenes/a.json, "../ui/b.json"
  // reaches assets/ui/b.json.
  const fs::path path = from.path.parent_path() / rel;
  if (!Inside(AbsoluteNormal(path), treeRoot)) {
    const bool assets = !assetsRoot.empty() && AbsoluteNormal(assetsRoot) == treeRoot;
    throw SceneError(
        from.display, pointer,
        quoted + (assets ? " leaves the assets folder" : " leaves the scene's folder"));
  }
  return path;
}

std::string TreeReader::ReadAsset(const json& value) {
  if (!value.is_object()) FailType(*this, "an asset {\"asset\": path}", value);
  for (auto it = value.begin(); it != value.end(); ++it)
    if (it.key() != "asset" && it.key() != "sprite") {
      const JsonPathStep at(*this, it.key());
      Fail("unknown key \"" + it.key() + "\" in an asset");
    }
  if (!value.contains("asset")) Fail("missing \"asset\"");
  fs::path normal;
  {
    const JsonPathStep at(*this, "asset");
    const std::string text = ReadString(value["asset"]);
    if (text.empty()) Fail("empty asset path");
    if (text.find('\0') != std::string::npos) Fail("asset path \"" + text + "\" holds a NUL byte");
    const fs::path rel(text);
    if (rel.has_root_path())
      Fail("asset path \"" + text + "\" must be relative to the assets folder");
    // Dots are folded before the test: "a/../b.png" becomes "b.png" and passes, "a/../../b.png"
    // becomes "../b.png" and is refused, and "a/.." becomes ".", the assets folder itself.
    normal = rel.lexically_normal();
    if (normal.empty() || *normal.begin() == ".." || normal == ".")
      Fail("asset path \"" + text + "\" leaves the assets folder");
    std::error_code ec;
    const fs::path full = loader_.AssetsRootPath() / normal;
    // Tested before existence, because a folder exists too and would pass the next check.
    if (fs::is_directory(full, ec)) Fail("asset \"" + text + "\" is a folder, not a file");
    if (!fs::exists(full, ec)) Fail("missing asset \"" + text + "\"");
  }
  if (value.contains("sprite")) {
    const JsonPathStep at(*this, "sprite");
    // Read only to check that it is a string; the returned path does not include the sprite name.
    ReadString(value["sprite"]);
  }
  return (loader_.AssetsRootPath() / normal).string();
}

std::string TreeReader::AssetsRoot() const { return loader_.AssetsRootPath().string(); }

}  // namespace rs::detail
