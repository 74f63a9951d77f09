/*
 * Draws one quad in the graphic's colour, mapped to the sprite's part of its texture or to the
 * full 0 to 1 range without a sprite. Setters that change what is shown mark the inherited mesh
 * dirty, and OnPopulateMesh recomputes the quad on the next rebuild.
 */
#include "platform/ui/Image.h"

#include "platform/core/MathFields.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Texture.h"

namespace rs {

void Image::Reflect(FieldList<Image>& f) {
  f.Field("sprite", &Image::sprite_);
  f.Field("color", &Image::color_);
  f.Field("raycastTarget", &Image::raycastTarget_);
  f.Field("preserveAspect", &Image::preserveAspect_);
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  SetAllDirty();
}

void Image::SetPreserveAspect(bool value) {
  if (value == preserveAspect_) return;
  preserveAspect_ = value;
  // The texture stays the same, so the material listeners need no call.
  SetVerticesDirty();
}

const Texture* Image::MainTexture() const {
  return sprite_ ? sprite_->GetTexture().get() : nullptr;
}

void Image::OnPopulateMesh(VertexHelper& vertexHelper, const Rect& rect) {
  Rect area = rect;
  Vector2 uvMin(0, 0);
  Vector2 uvMax(1, 1);
  if (sprite_) {
    uvMin = sprite_->UvMin();
    uvMax = sprite_->UvMax();
    const Rect& region = sprite_->GetRect();
    // Empty sprites or rectangles keep the stretched area, which avoids dividing by zero below.
    if (preserveAspect_ && region.width > 0 && region.height > 0 && rect.width > 0 &&
        rect.height > 0) {
      const float spriteRatio = region.width / region.height;
      const Vector2 pivot = GetRectTransform().Pivot();
      // A 200 x 100 sprite in a 100 x 100 rectangle has ratio 2 against 1, so the height becomes
      // 50 and a pivot y of 0.5 moves the area up by 25.
      if (spriteRatio > rect.width / rect.height) {
        const float height = rect.width / spriteRatio;
        area.y += (rect.height - height) * pivot.y;
        area.height = height;
      } else {
        const float width = rect.height * spriteRatio;
        area.x += (rect.width - width) * pivot.x;
        area.width = width;
      }
    }
  }
  const UIVertex quad[4] = {
      {Vector3(area.XMin(), area.YMax(), 0), color_, Vector2(uvMin.x, uvMax.y)},
      {Vector3(area.XMax(), area.YMax(), 0), color_, Vector2(uvMax.x, uvMax.y)},
      {Vector3(area.XMax(), area.YMin(), 0), color_, Vector2(uvMax.x, uvMin.y)},
      {Vector3(area.XMin(), area.YMin(), 0), color_, Vector2(uvMin.x, uvMin.y)},
  };
  vertexHelper.AddUIVertexQuad(quad);
}

}  // namespace rs
