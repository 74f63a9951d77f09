/*
 * Builds a named set of sprites, all sharing one texture, from a JSON description, and looks them
 * up by name. LoadFile stops at the first problem it checks for, setting `error` and returning
 * null, so no half-filled atlas comes back. The atlas keeps its own sprites const; GetSprite and
 * GetSprites hand out renamed copies, while FindOriginal returns the shared original.
 */
#include "platform/ui/SpriteAtlas.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/JsonDocument.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"

namespace rs {

namespace {

/// True for a relative path that stays inside the folder it is relative to.
bool StaysInside(const std::filesystem::path& path) {
  // The root-name test catches Windows paths such as "C:image.png", which carry a drive yet don't
  // count as absolute.
  if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
  // Whole components are compared, so "a..b.png" passes, while "x/../y.png" is refused although it
  // would end up in the same folder.
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

// Needs exactly `count` numbers. A failure can leave `out` partly written, so its values count
// only when this returns true.
bool ReadNumbers(const nlohmann::json& value, float* out, size_t count) {
  if (!value.is_array() || value.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!value[i].is_number()) return false;
    out[i] = value[i].get<float>();
  }
  return true;
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::string name, std::vector<std::shared_ptr<const Sprite>> sprites)
    : name_(std::move(name)), sprites_(std::move(sprites)) {}

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFile(const std::string& path, std::string& error) {
  nlohmann::json description;
  try {
    description = LoadDocument(path, path);
  } catch (const FileError& e) {
    error = e.what();
    return nullptr;
  }
  if (!description.is_object()) {
    error = path + ": not a JSON object";
    return nullptr;
  }
  if (!description.contains("texture") || !description["texture"].is_string()) {
    error = path + ": /texture: expected a string";
    return nullptr;
  }
  const std::filesystem::path texturePath = description["texture"].get<std::string>();
  if (!StaysInside(texturePath)) {
    error = path + ": /texture: must be a path inside the atlas's folder";
    return nullptr;
  }
  // The texture is found relative to the description: "ui/icons.json" naming "icons.png" loads
  // "ui/icons.png".
  const std::filesystem::path full = std::filesystem::path(path).parent_path() / texturePath;
  std::shared_ptr<Texture> texture = Texture::LoadFile(full.string());
  if (!texture) {
    error = path + ": /texture: cannot decode " + full.string();
    return nullptr;
  }
  texture->SetName(texturePath.stem().string());

  std::vector<std::shared_ptr<const Sprite>> sprites;
  // A missing list means an atlas without sprites, not an error. This is a named object because
  // `list` may refer to it until the loop ends.
  const nlohmann::json empty = nlohmann::json::array();
  const nlohmann::json& list = description.contains("sprites") ? description["sprites"] : empty;
  if (!list.is_array()) {
    error = path + ": /sprites: expected an array";
    return nullptr;
  }
  // Checked before any sprite is built; exactly kMaxSprites entries are still accepted.
  if (list.size() > kMaxSprites) {
    error = path + ": /sprites: more than " + std::to_string(kMaxSprites) + " sprites";
    return nullptr;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& entry = list[i];
    const std::string where = path + ": /sprites/" + std::to_string(i);
    float rect[4];
    // Set afresh for each entry, so one without a pivot gets the centre and not the previous
    // entry's value.
    float pivot[2] = {0.5f, 0.5f};
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
      error = where + ": expected an object with a \"name\" string";
      return nullptr;
    }
    if (!entry.contains("rect") || !ReadNumbers(entry["rect"], rect, 4)) {
      error = where + "/rect: expected [x, y, width, height]";
      return nullptr;
    }
    if (entry.contains("pivot") && !ReadNumbers(entry["pivot"], pivot, 2)) {
      error = where + "/pivot: expected [x, y]";
      return nullptr;
    }
    // Each sprite holds a share of the texture, which therefore outlives the atlas for as long as
    // a sprite remains.
    sprites.push_back(std::make_shared<Sprite>(texture, Rect{rect[0], rect[1], rect[2], rect[3]},
                                               Vector2(pivot[0], pivot[1]),
                                               entry["name"].get<std::string>()));
  }
  return std::make_shared<SpriteAtlas>(std::filesystem::path(path).stem().string(),
                                       std::move(sprites));
}

int SpriteAtlas::GetSprites(std::vector<std::shared_ptr<Sprite>>& out) const {
  out.clear();
  for (const auto& sprite : sprites_) {
    // The copy has its own name, region and pivot but shares the texture, so renaming it leaves
    // the atlas's sprite alone.
    auto copy = std::make_shared<Sprite>(*sprite);
    copy->SetName(sprite->Name() + "(Clone)");
    out.push_back(std::move(copy));
  }
  return static_cast<int>(out.size());
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  const std::shared_ptr<const Sprite> original = FindOriginal(name);
  if (!original) return nullptr;
  auto copy = std::make_shared<Sprite>(*original);
  copy->SetName(original->Name() + "(Clone)");
  return copy;
}

// Searches in file order for an exact match. LoadFile accepts repeated names, and the first one
// then wins. A copy's name, with its "(Clone)" ending, doesn't lead back to its original.
std::shared_ptr<const Sprite> SpriteAtlas::FindOriginal(std::string_view name) const {
  for (const auto& sprite : sprites_)
    if (sprite->Name() == name) return sprite;
  return nullptr;
}

}  // namespace rs
