/*
 * Describes a texture region in pixels and converts it to texture coordinates on request.
 */
#include "platform/ui/Sprite.h"

#include "platform/ui/Texture.h"

namespace rs {

Sprite::Sprite(std::shared_ptr<const Texture> texture, Rect rect, Vector2 pivot, std::string name)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), name_(std::move(name)) {}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<const Texture> texture) {
  const Rect whole{0, 0, static_cast<float>(texture->Width()),
                   static_cast<float>(texture->Height())};
  // The name and size are read before the texture is moved away below.
  std::string name = texture->Name();
  return std::make_shared<Sprite>(std::move(texture), whole, Vector2(0.5f, 0.5f), std::move(name));
}

Vector2 Sprite::UvMin() const {
  if (!texture_) return {0, 0};
  // A region from x = 64 to 128 in a texture 256 wide gives u from 0.25 to 0.5.
  return rect_.Min() / Vector2(texture_->Width(), texture_->Height());
}

Vector2 Sprite::UvMax() const {
  if (!texture_) return {1, 1};
  return rect_.Max() / Vector2(texture_->Width(), texture_->Height());
}

}  // namespace rs
