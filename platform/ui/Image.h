#pragma once

#include <memory>

#include "platform/core/Reflection.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace rs {

/// A graphic showing a sprite stretched over its rectangle, tinted by its colour; without a
/// sprite it is a plain coloured rectangle.
class Image : public Graphic {
 public:
  /// The sprite shown, or null for a plain colour.
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  /// Replaces the sprite (null: plain colour).
  void SetSprite(std::shared_ptr<Sprite> sprite);
  /// When set, the sprite keeps its aspect ratio inside the rectangle, about the pivot.
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value);

  /// The sprite's texture, or null without a sprite.
  const Texture* MainTexture() const override;

  /// Editor fields: sprite, color, raycastTarget, preserveAspect.
  static void Reflect(FieldList<Image>& f);

 protected:
  void OnPopulateMesh(VertexHelper& vertexHelper, const Rect& rect) override;

 private:
  std::shared_ptr<Sprite> sprite_;
  bool preserveAspect_ = false;
};

}  // namespace rs
