#pragma once

#include <memory>

#include "platform/core/Reflection.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Texture.h"

namespace rs {

/// A graphic showing a region of a texture (a downloaded image, a video frame) stretched over
/// its rectangle, tinted by its colour; without a texture it is a plain coloured rectangle.
class RawImage : public Graphic {
 public:
  /// The texture shown, or null for a plain colour.
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  /// Replaces the texture (null: plain colour).
  void SetTexture(std::shared_ptr<Texture> texture);
  /// The region shown, in texture coordinates; (0, 0, 1, 1) by default, the whole texture.
  Rect UvRect() const { return uvRect_; }
  void SetUvRect(Rect uvRect);

  const Texture* MainTexture() const override { return texture_.get(); }

  /// Editor fields: texture, color, raycastTarget, uvRect.
  static void Reflect(FieldList<RawImage>& f);

 protected:
  void OnPopulateMesh(VertexHelper& vertexHelper, const Rect& rect) override;

 private:
  std::shared_ptr<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace rs
