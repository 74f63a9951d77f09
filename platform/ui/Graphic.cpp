/*
 * Keeps a lazily built mesh for one rectangular element. Changes mark the mesh stale and notify
 * listeners; the next UpdateMesh or GetMesh then clears it, fills it through OnPopulateMesh and
 * passes it through the enabled modifiers in component order. Material changes take a separate
 * path that notifies listeners and leaves the mesh alone. The element's graphic_ link is claimed
 * in Awake and released in OnDestroy.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/IMeshModifier.h"
#include "platform/ui/RectTransform.h"

namespace rs {

void Graphic::SetColor(Color color) {
  if (color == color_) return;
  color_ = color;
  SetVerticesDirty();
}

float Graphic::GroupAlpha() const { return CanvasGroup::InheritedAlpha(GetGameObject()); }

RectTransform& Graphic::GetRectTransform() const { return RectTransform::Require(GetGameObject()); }

Canvas* Graphic::GetCanvas() const {
  // A disabled canvas does not end the walk; the search goes on to the parents above it.
  for (Transform* t = &GetTransform(); t; t = t->Parent())
    if (RectTransform* rect = RectTransform::Of(*t))
      if (Canvas* canvas = rect->canvas_.Get(); canvas && canvas->Enabled()) return canvas;
  return nullptr;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
  // The event system lays the canvas out before it asks, so the laid-out rectangle is current.
  return GetRectTransform().ContainsLaidOut(screenPoint);
}

void Graphic::SetVerticesDirty() {
  // Set before the callbacks run, so a listener that asks for the mesh at once gets a rebuilt one.
  verticesDirty_ = true;
  dirtyVertices_.Invoke();
}

void Graphic::SetMaterialDirty() { dirtyMaterial_.Invoke(); }

void Graphic::RegisterDirtyVerticesCallback(const Object& owner, std::function<void()> callback) {
  dirtyVertices_.Add(owner, std::move(callback));
}

void Graphic::UnregisterDirtyVerticesCallback(const Object& owner) { dirtyVertices_.Remove(owner); }

void Graphic::RegisterDirtyMaterialCallback(const Object& owner, std::function<void()> callback) {
  dirtyMaterial_.Add(owner, std::move(callback));
}

void Graphic::UnregisterDirtyMaterialCallback(const Object& owner) { dirtyMaterial_.Remove(owner); }

void Graphic::UpdateMesh() { UpdateMesh(GetRectTransform().GetRect()); }

void Graphic::UpdateMesh(const Rect& rect) {
  if (!verticesDirty_ && rect == meshRect_) return;
  // Cleared before building, so a SetVerticesDirty made by OnPopulateMesh or a modifier survives
  // and the next call builds again.
  verticesDirty_ = false;
  meshRect_ = rect;
  mesh_.Clear();
  OnPopulateMesh(mesh_, rect);
  for (auto& component : GetGameObject().Components())
    if (auto* modifier = dynamic_cast<IMeshModifier*>(component.get());
        modifier && component->Enabled())
      modifier->ModifyMesh(mesh_);
}

const VertexHelper& Graphic::GetMesh() {
  UpdateMesh();
  return mesh_;
}

void Graphic::OnPopulateMesh(VertexHelper& vertexHelper, const Rect& rect) {
  // Corners run clockwise from the top left, with v = 1 on the top edge.
  const UIVertex quad[4] = {
      {Vector3(rect.XMin(), rect.YMax(), 0), color_, Vector2(0, 1)},
      {Vector3(rect.XMax(), rect.YMax(), 0), color_, Vector2(1, 1)},
      {Vector3(rect.XMax(), rect.YMin(), 0), color_, Vector2(1, 0)},
      {Vector3(rect.XMin(), rect.YMin(), 0), color_, Vector2(0, 0)},
  };
  vertexHelper.AddUIVertexQuad(quad);
}

void Graphic::Awake() {
  RectTransform& rect = RectTransform::Require(GetGameObject());
  if (Graphic* other = rect.graphic_.Get(); other && other != this) {
    Log::Warning("A second graphic on " + GetGameObject().Path() + " is not drawn");
    return;
  }
  rect.graphic_ = this;
}

void Graphic::OnEnable() {
  SetAllDirty();
  OnGraphicEnable();
}

void Graphic::OnDisable() { OnGraphicDisable(); }

void Graphic::OnDestroy() {
  // A second graphic turned away in Awake is not the registered one, so destroying it must leave
  // the first one's link in place.
  if (RectTransform* rect = RectTransform::Of(GetTransform()); rect && rect->graphic_.Get() == this)
    rect->graphic_.Reset();
}

}  // namespace rs
