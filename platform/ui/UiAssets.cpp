/*
 * Loads textures, sprites, atlases and fonts by path and reads the JSON fields that refer to them.
 * Each load looks in a cache for its asset type first, so fields naming the same path share one
 * object. The field readers turn null into an empty pointer, resolve the asset path, call the
 * matching loader and pass its error text to the FieldReader. Sprite fields choose between a whole
 * image and a named atlas entry, and font fields also accept a system font's name.
 */
#include "platform/ui/UiAssets.h"

#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/ui/Font.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Texture.h"

namespace rs {

namespace {

// One map per asset type, created on first use. It holds strong references and nothing removes
// them, so a loaded asset stays alive after its last field lets go. Keys are the paths as given,
// so two spellings of one file load twice.
template <class T>
std::map<std::string, std::shared_ptr<T>>& Cache() {
  static std::map<std::string, std::shared_ptr<T>> cache;
  return cache;
}

// "ui/icon.png" gives "icon"; only the last extension is removed.
std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

std::shared_ptr<Texture> UiAssets::LoadTexture(const std::string& path, std::string& error) {
  auto& cache = Cache<Texture>();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<Texture> texture = Texture::LoadFile(path);
  // Failures are not cached, so a later call tries the file again.
  if (!texture) {
    error = "cannot decode \"" + path + "\" as a PNG or JPEG image";
    return nullptr;
  }
  texture->SetName(Stem(path));
  cache.emplace(path, texture);
  return texture;
}

std::shared_ptr<Sprite> UiAssets::LoadSprite(const std::string& path, std::string& error) {
  auto& cache = Cache<Sprite>();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  // Goes through the texture cache, so a sprite and a texture field naming the same image share
  // one Texture.
  std::shared_ptr<Texture> texture = LoadTexture(path, error);
  if (!texture) return nullptr;
  std::shared_ptr<Sprite> sprite = Sprite::FromTexture(texture);
  cache.emplace(path, sprite);
  return sprite;
}

std::shared_ptr<SpriteAtlas> UiAssets::LoadAtlas(const std::string& path, std::string& error) {
  auto& cache = Cache<SpriteAtlas>();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::LoadFile(path, error);
  if (atlas) cache.emplace(path, atlas);
  return atlas;
}

std::shared_ptr<Font> UiAssets::LoadFont(const std::string& path, std::string& error) {
  auto& cache = Cache<Font>();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<Font> font = Font::LoadFile(path);
  if (!font) {
    error = "cannot read \"" + path + "\" as a TrueType font";
    return nullptr;
  }
  cache.emplace(path, font);
  return font;
}

namespace {

/// Reads a field that names a whole asset file (`null` empties it); `sprite` beside the asset
/// is refused with `refusal`.
template <class T, class Load>
void ReadWholeFile(std::shared_ptr<T>& out, const nlohmann::json& v, FieldReader& r,
                   const char* refusal, Load load) {
  // Tested before ReadAsset, since null is a valid empty value here and not an asset reference.
  if (v.is_null()) {
    out.reset();
    return;
  }
  if (v.is_object() && v.contains("sprite")) {
    const JsonPathStep at(r, "sprite");
    r.Fail(refusal);
  }
  const std::string path = r.ReadAsset(v);
  std::string error;
  // Assigned before the check, so a failed load leaves the field null and not with its former
  // asset.
  out = load(path, error);
  if (!out) r.Fail(error);
}

}  // namespace

void FieldTraits<std::shared_ptr<Texture>>::Read(std::shared_ptr<Texture>& out,
                                                 const nlohmann::json& v, FieldReader& r) {
  ReadWholeFile(out, v, r, "this field takes an image file, not a sprite", UiAssets::LoadTexture);
}

void FieldTraits<std::shared_ptr<Sprite>>::Read(std::shared_ptr<Sprite>& out,
                                                const nlohmann::json& v, FieldReader& r) {
  if (v.is_null()) {
    out.reset();
    return;
  }
  const std::string path = r.ReadAsset(v);
  std::string error;
  // Without "sprite" the path is an image used whole; with it, the path is an atlas description
  // and the value names one entry.
  if (!v.contains("sprite")) {
    out = UiAssets::LoadSprite(path, error);
    if (!out) r.Fail(error);
    return;
  }
  std::shared_ptr<SpriteAtlas> atlas = UiAssets::LoadAtlas(path, error);
  // The code below dereferences atlas, so it counts on Fail not returning.
  if (!atlas) r.Fail(error);
  {
    const JsonPathStep at(r, "sprite");
    if (!v["sprite"].is_string()) FailType(r, "a sprite name", v["sprite"]);
    const std::string name = v["sprite"].get<std::string>();
    // GetSprite would make a new "(Clone)" copy for each field; FindOriginal gives the one the
    // atlas holds.
    std::shared_ptr<const Sprite> original = atlas->FindOriginal(name);
    if (!original) r.Fail("atlas \"" + atlas->Name() + "\" has no sprite \"" + name + "\"");
    // The field holds the atlas's own sprite, shared by every field naming it.
    out = std::const_pointer_cast<Sprite>(original);
  }
}

void FieldTraits<std::shared_ptr<SpriteAtlas>>::Read(std::shared_ptr<SpriteAtlas>& out,
                                                     const nlohmann::json& v, FieldReader& r) {
  ReadWholeFile(out, v, r, "this field takes an atlas, not one of its sprites",
                UiAssets::LoadAtlas);
}

void FieldTraits<std::shared_ptr<Font>>::Read(std::shared_ptr<Font>& out, const nlohmann::json& v,
                                              FieldReader& r) {
  if (v.is_null()) {
    out.reset();
    return;
  }
  // A plain string names a system font and bypasses the path cache here; an object names a font
  // file and goes through LoadFont.
  if (v.is_string()) {
    const std::string name = v.get<std::string>();
    out = Font::System(name);
    if (!out) r.Fail("no system font \"" + name + "\" in " + std::string(Font::kSystemFolder));
    return;
  }
  if (v.is_object() && v.contains("sprite")) {
    const JsonPathStep at(r, "sprite");
    r.Fail("this field takes a font file, not a sprite");
  }
  const std::string path = r.ReadAsset(v);
  std::string error;
  out = UiAssets::LoadFont(path, error);
  if (!out) r.Fail(error);
}

}  // namespace rs
