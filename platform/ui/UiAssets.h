#pragma once

#include <memory>
#include <string>

namespace rs {

class Font;
class Sprite;
class SpriteAtlas;
class Texture;

/// The user interface's asset files, loaded once per path and shared by every field that names
/// them: images (PNG, JPEG), sprite atlases (JSON descriptions) and TrueType fonts.
class UiAssets {
 public:
  UiAssets() = delete;

  /// The decoded image at `path`, or null with `error` set.
  static std::shared_ptr<Texture> LoadTexture(const std::string& path, std::string& error);
  /// A sprite covering the whole image at `path`, or null with `error` set.
  static std::shared_ptr<Sprite> LoadSprite(const std::string& path, std::string& error);
  /// The atlas described at `path`, or null with `error` set.
  static std::shared_ptr<SpriteAtlas> LoadAtlas(const std::string& path, std::string& error);
  /// The TrueType font at `path`, or null with `error` set.
  static std::shared_ptr<Font> LoadFont(const std::string& path, std::string& error);
};

}  // namespace rs
