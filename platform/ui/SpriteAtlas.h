#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflection.h"

namespace rs {

class Sprite;

/// A named set of sprites packed into textures. Like the engine's copies of templates, the
/// sprites it hands out are copies named with the suffix "(Clone)".
class SpriteAtlas {
 public:
  /// The most sprites one description may list.
  static constexpr size_t kMaxSprites = 65536;

  /// An atlas of `sprites`, kept as they are (copies are handed out).
  SpriteAtlas(std::string name, std::vector<std::shared_ptr<const Sprite>> sprites);

  /// Reads an atlas description: `{ "texture": "image.png", "sprites": [ { "name": N,
  /// "rect": [x, y, w, h], "pivot": [px, py] } ] }`, the texture relative to the description
  /// and rects in pixels from its bottom-left corner (pivot optional, default centre). Null with
  /// `error` set (one line, "FILE: /json/pointer: what") when the file, its JSON or its texture
  /// is unusable; the file is read like every JSON file (JsonDocument.h).
  static std::shared_ptr<SpriteAtlas> LoadFile(const std::string& path, std::string& error);

  /// The description's file name without extension.
  const std::string& Name() const { return name_; }
  /// The number of sprites.
  int SpriteCount() const { return static_cast<int>(sprites_.size()); }
  /// Fills `out` (cleared first) with a copy of every sprite, in atlas order, each named
  /// "<name>(Clone)"; returns the count.
  int GetSprites(std::vector<std::shared_ptr<Sprite>>& out) const;
  /// A copy of the sprite of that name, named "<name>(Clone)", or null when there is none.
  std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
  /// The atlas's own sprite of that name (no copy), or null.
  std::shared_ptr<const Sprite> FindOriginal(std::string_view name) const;

 private:
  std::string name_;
  std::vector<std::shared_ptr<const Sprite>> sprites_;
};

/// Atlas fields read `{ "asset": "atlas.json" }` or null.
template <>
struct FieldTraits<std::shared_ptr<SpriteAtlas>> {
  static void Read(std::shared_ptr<SpriteAtlas>& out, const nlohmann::json& v, FieldReader& r);
  static void Copy(std::shared_ptr<SpriteAtlas>& out, const std::shared_ptr<SpriteAtlas>& in,
                   const CloneMap&) {
    out = in;
  }
};

}  // namespace rs
