#pragma once

#include <array>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/ui/BaseMeshEffect.h"
#include "platform/ui/UIVertex.h"

namespace rs {

class Text;

/// A line under a single-line label, drawn with the label's own font texture: the texture
/// coordinate of the rendered "*" glyph's middle gives a solid texel. It spans from the first
/// glyph's bottom-left to the last glyph's bottom-right x, `LineOffset` below the middle of
/// their bottom edges and `LineThickness` high. Every underline shares one scratch stream and
/// quad, so a rebuild allocates nothing once the stream has grown.
class Underline : public BaseMeshEffect {
 public:
  /// The label on the same object, taken at creation; null when the component removed itself.
  Text* GetText() const;

  /// Takes the label; without a label or a font the component removes itself with the warning
  /// "Text.font is null". Otherwise it follows the label's material changes and has "*"
  /// rendered at the label's size and style.
  void Awake() override;
  /// Stops following the label's material changes.
  void OnDestroy() override;
  /// Adds the underline quad when the effect is active and the label has a glyph quad.
  void ModifyMesh(VertexHelper& vertexHelper) override;

  /// The texture coordinate the line samples: the mean of the "*" glyph's four texture
  /// corners, or (0, 0) with the warning "GetCharacterInfo failed" when the font has no
  /// placement for it.
  Vector2 UnderlineUv() const;

  /// Editor fields: UnderlineColor, LineOffset, LineThickness.
  static void Reflect(FieldList<Underline>& f);

  Handle<Text> text;
  Color UnderlineColor = Color::Black();
  /// Gap between the glyphs' bottom and the line's top, in the label's units.
  float LineOffset = 1;
  /// The line's height.
  float LineThickness = 2;

 private:
  void RequestStar() const;

  static std::vector<UIVertex> verts;
  static std::array<UIVertex, 4> data;
};

}  // namespace rs
