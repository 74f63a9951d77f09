#pragma once

#include <memory>
#include <string>

#include "platform/core/Reflection.h"
#include "platform/math/Vector.h"
#include "platform/ui/Rect.h"

namespace rs {

class Texture;

/// A named region of a texture, with the point it is placed about.
class Sprite {
 public:
  /// The region `rect` of `texture`, in pixels from the texture's bottom-left corner; `pivot`
  /// is a fraction of the region.
  Sprite(std::shared_ptr<const Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
         std::string name = {});
  /// A sprite covering the whole texture, named after it.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<const Texture> texture);

  /// The sprite's name; copies from an atlas end in "(Clone)".
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// The texture the region lies in.
  const std::shared_ptr<const Texture>& GetTexture() const { return texture_; }
  /// The region in texture pixels, from the bottom-left corner.
  const Rect& GetRect() const { return rect_; }
  /// The point it is placed about, as a fraction of the region.
  Vector2 Pivot() const { return pivot_; }
  /// Texture coordinates of the region: (u min, v min) and (u max, v max).
  Vector2 UvMin() const;
  Vector2 UvMax() const;

 private:
  std::shared_ptr<const Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  std::string name_;
};

/// Sprite fields read `{ "asset": "image.png" }` (the whole image), `{ "asset": "atlas.json",
/// "sprite": NAME }` (one sprite of an atlas) or null.
template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
  static void Read(std::shared_ptr<Sprite>& out, const nlohmann::json& v, FieldReader& r);
  static void Copy(std::shared_ptr<Sprite>& out, const std::shared_ptr<Sprite>& in,
                   const CloneMap&) {
    out = in;
  }
};

}  // namespace rs
