#include "framework/ui/Underline.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/VertexHelper.h"

namespace rs {

namespace {

constexpr uint32_t kStar = '*';
// Stream vertices one glyph quad adds, and the room kept for the underline's quad.
constexpr int kStreamPerQuad = 6;

}  // namespace

std::vector<UIVertex> Underline::verts;
std::array<UIVertex, 4> Underline::data;

void Underline::Reflect(FieldList<Underline>& f) {
  f.Field("UnderlineColor", &Underline::UnderlineColor);
  f.Field("LineOffset", &Underline::LineOffset);
  f.Field("LineThickness", &Underline::LineThickness);
}

Text* Underline::GetText() const { return text.Get(); }

void Underline::Awake() {
  text = GetGameObject().GetComponent<Text>();
  Text* label = text.Get();
  if (!label || !label->GetFont()) {
    text.Reset();
    GetEngine().Destroy(*this);
    Log::Warning("Text.font is null");
    return;
  }
  label->RegisterDirtyMaterialCallback(*this, [this] { RequestStar(); });
  RequestStar();
}

void Underline::OnDestroy() {
  if (Text* label = text.Get()) label->UnregisterDirtyMaterialCallback(*this);
}

void Underline::RequestStar() const {
  const Text* label = text.Get();
  if (!label || !label->GetFont()) return;
  label->GetFont()->RequestCharactersInTexture("*", label->FontSize(), label->GetFontStyle());
}

Vector2 Underline::UnderlineUv() const {
  const Text* label = text.Get();
  CharacterInfo info;
  if (!label || !label->GetFont() ||
      !label->GetFont()->GetCharacterInfo(kStar, info, label->FontSize(), label->GetFontStyle())) {
    Log::Warning("GetCharacterInfo failed");
    return {0, 0};
  }
  return (info.uvBottomLeft + info.uvBottomRight + info.uvTopLeft + info.uvTopRight) * 0.25f;
}

void Underline::ModifyMesh(VertexHelper& vertexHelper) {
  if (!IsActiveAndEnabled() || vertexHelper.CurrentVertCount() < 3) return;
  vertexHelper.GetUIVertexStream(verts);
  const int streamCount = static_cast<int>(verts.size());
  if (verts.capacity() < verts.size() + kStreamPerQuad)
    verts.reserve(verts.size() + kStreamPerQuad);
  // The first glyph's bottom-left and the last glyph's bottom-right corners; a mesh too small
  // to hold them (a lone triangle) gets no line rather than a read past its end.
  const int first = 3;
  const int last = streamCount * 2 / 3 - 2;
  if (first >= vertexHelper.CurrentVertCount() || last < 0 ||
      last >= vertexHelper.CurrentVertCount())
    return;
  UIVertex a;
  UIVertex b;
  vertexHelper.PopulateUIVertex(a, first);
  vertexHelper.PopulateUIVertex(b, last);
  const float y = (a.position.y + b.position.y) / 2;
  const float top = y - LineOffset;
  const float bottom = top - LineThickness;
  const Vector2 uv = UnderlineUv();
  const Vector3 corners[4] = {{a.position.x, top, 0},
                              {b.position.x, top, 0},
                              {b.position.x, bottom, 0},
                              {a.position.x, bottom, 0}};
  for (int i = 0; i < 4; ++i) {
    data[i] = b;
    data[i].position = corners[i];
    data[i].color = UnderlineColor;
    data[i].uv0 = uv;
  }
  vertexHelper.AddUIVertexQuad(data);
}

}  // namespace rs
