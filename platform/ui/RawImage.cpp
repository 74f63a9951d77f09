/*
 * Feeds a textured rectangle's fields and quad to the drawing code. A new texture marks everything
 * dirty, while a new region marks only the vertices, because it changes nothing but the quad's
 * texture coordinates.
 */
#include "platform/ui/RawImage.h"

#include "platform/core/MathFields.h"

namespace rs {

void RawImage::Reflect(FieldList<RawImage>& f) {
  f.Field("texture", &RawImage::texture_);
  f.Field("color", &RawImage::color_);
  f.Field("raycastTarget", &RawImage::raycastTarget_);
  f.Field("uvRect", &RawImage::uvRect_);
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  SetAllDirty();
}

void RawImage::SetUvRect(Rect uvRect) {
  if (uvRect == uvRect_) return;
  uvRect_ = uvRect;
  SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vertexHelper, const Rect& rect) {
  const Vector2 uvMin = uvRect_.Min();
  const Vector2 uvMax = uvRect_.Max();
  // Each corner pairs with the same corner of the region, clockwise from top-left, so a uvRect of
  // (0, 0, 0.5, 1) stretches the texture's left half over the rectangle.
  const UIVertex quad[4] = {
      {Vector3(rect.XMin(), rect.YMax(), 0), color_, Vector2(uvMin.x, uvMax.y)},
      {Vector3(rect.XMax(), rect.YMax(), 0), color_, Vector2(uvMax.x, uvMax.y)},
      {Vector3(rect.XMax(), rect.YMin(), 0), color_, Vector2(uvMax.x, uvMin.y)},
      {Vector3(rect.XMin(), rect.YMin(), 0), color_, Vector2(uvMin.x, uvMin.y)},
  };
  vertexHelper.AddUIVertexQuad(quad);
}

}  // namespace rs
