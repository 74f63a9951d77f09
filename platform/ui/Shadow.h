#pragma once

#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/ui/BaseMeshEffect.h"

namespace rs {

/// A drop shadow: a copy of the graphic's mesh, offset by the effect distance and painted the
/// effect colour, drawn beneath it.
class Shadow : public BaseMeshEffect {
 public:
  /// The shadow's colour; (0, 0, 0, 0.5) by default.
  Color EffectColor() const { return effectColor_; }
  void SetEffectColor(Color color);
  /// The shadow's offset from the graphic in its local units; (1, -1) by default.
  Vector2 EffectDistance() const { return effectDistance_; }
  void SetEffectDistance(Vector2 distance);
  /// When set (the default), each shadow vertex's alpha is the effect alpha times the vertex's.
  bool UseGraphicAlpha() const { return useGraphicAlpha_; }
  void SetUseGraphicAlpha(bool value);

  /// Puts a shadowed copy of every triangle before the original triangles; reuses one scratch
  /// list shared by all shadows, so it allocates nothing once that list has grown.
  void ModifyMesh(VertexHelper& vertexHelper) override;

  /// Editor fields: effectColor, effectDistance, useGraphicAlpha.
  static void Reflect(FieldList<Shadow>& f);

 private:
  Color effectColor_{0, 0, 0, 0.5f};
  Vector2 effectDistance_{1, -1};
  bool useGraphicAlpha_ = true;
};

}  // namespace rs
