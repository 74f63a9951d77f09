/*
 * Doubles a graphic's triangle list so that an offset, recoloured copy lies beneath it. The
 * setters mark the graphic dirty only when a value really changes.
 */
#include "platform/ui/Shadow.h"

#include <vector>

#include "platform/core/MathFields.h"
#include "platform/ui/VertexHelper.h"

namespace rs {

void Shadow::Reflect(FieldList<Shadow>& f) {
  f.Field("effectColor", &Shadow::effectColor_);
  f.Field("effectDistance", &Shadow::effectDistance_);
  f.Field("useGraphicAlpha", &Shadow::useGraphicAlpha_);
}

void Shadow::SetEffectColor(Color color) {
  if (color == effectColor_) return;
  effectColor_ = color;
  SetGraphicDirty();
}

void Shadow::SetEffectDistance(Vector2 distance) {
  if (distance == effectDistance_) return;
  effectDistance_ = distance;
  SetGraphicDirty();
}

void Shadow::SetUseGraphicAlpha(bool value) {
  if (value == useGraphicAlpha_) return;
  useGraphicAlpha_ = value;
  SetGraphicDirty();
}

void Shadow::ModifyMesh(VertexHelper& vertexHelper) {
  if (!IsActiveAndEnabled()) return;
  // One list serves every shadow, so calls must not overlap or run on two threads.
  static std::vector<UIVertex> stream;
  vertexHelper.GetUIVertexStream(stream);
  const size_t count = stream.size();
  stream.resize(count * 2);
  // Shadow copies first, so they are drawn under the originals.
  for (size_t i = 0; i < count; ++i) {
    // The original has to reach the upper half before its slot is repainted through `shadow`.
    stream[count + i] = stream[i];
    UIVertex& shadow = stream[i];
    shadow.position.x += effectDistance_.x;
    shadow.position.y += effectDistance_.y;
    Color color = effectColor_;
    // Fades the shadow with its graphic: effect alpha 0.5 over vertex alpha 0.5 gives 0.25.
    if (useGraphicAlpha_) color.a *= shadow.color.a;
    shadow.color = color;
  }
  vertexHelper.Clear();
  vertexHelper.AddUIVertexTriangleStream(stream);
}

}  // namespace rs
