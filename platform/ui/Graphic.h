#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/MulticastAction.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/ui/Rect.h"
#include "platform/ui/VertexHelper.h"

namespace rs {

class Canvas;
class RectTransform;
class Texture;

/// Base of everything a canvas draws: a coloured mesh in its rectangular element's local space,
/// built by OnPopulateMesh and then by the mesh modifiers on the same object. The mesh is
/// rebuilt only when marked dirty or when the rectangle's size changed, so a still graphic costs
/// nothing per frame.
///
/// Drawn colour of a vertex = vertex colour (the graphic's colour, set into the mesh) x Tint()
/// (set by a button's transitions) x (1, 1, 1, GroupAlpha()). One graphic per object.
class Graphic : public Component {
 public:
  /// The base colour; white by default.
  Color GetColor() const { return color_; }
  /// Sets the base colour and marks the mesh dirty when it changed.
  void SetColor(Color color);
  /// Whether the event system's raycast can hit this graphic; true by default.
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  /// The multiplier a button's colour transitions set, white when none; it leaves the mesh as it
  /// is.
  Color Tint() const { return tint_; }
  /// Sets the tint at once (transitions here have no duration).
  void CrossFadeColor(Color target) { tint_ = target; }
  /// The product of the element groups' alphas on this object and above.
  float GroupAlpha() const;

  /// The graphic's rectangular element.
  RectTransform& GetRectTransform() const;
  /// The nearest enabled canvas at or above this object, or null.
  Canvas* GetCanvas() const;
  /// Index in the drawing order of its canvas as of the canvas's last update; -1 before.
  int Depth() const { return depth_; }
  /// The texture the mesh samples; null draws it untextured (plain colour).
  virtual const Texture* MainTexture() const { return nullptr; }

  /// True when the screen point lies inside this graphic's rectangle as its canvas last laid it
  /// out (the event system updates the canvas before it asks).
  virtual bool Raycast(Vector2 screenPoint) const;

  /// Makes the next UpdateMesh rebuild the mesh, and tells the dirty-vertices listeners.
  void SetVerticesDirty();
  /// Tells the dirty-material listeners (the texture or font behind the mesh changed).
  void SetMaterialDirty();
  /// SetVerticesDirty and SetMaterialDirty.
  void SetAllDirty() {
    SetVerticesDirty();
    SetMaterialDirty();
  }
  /// Calls `callback` on every SetVerticesDirty while `owner` exists.
  void RegisterDirtyVerticesCallback(const Object& owner, std::function<void()> callback);
  void UnregisterDirtyVerticesCallback(const Object& owner);
  /// Calls `callback` on every SetMaterialDirty while `owner` exists.
  void RegisterDirtyMaterialCallback(const Object& owner, std::function<void()> callback);
  void UnregisterDirtyMaterialCallback(const Object& owner);

  /// Rebuilds the mesh if it is dirty or the rectangle's size changed since it was built.
  void UpdateMesh();
  /// The current mesh, rebuilt first when needed.
  const VertexHelper& GetMesh();

  /// Lifecycle: registers with its element, marks itself dirty when switched on.
  void Awake() final;
  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

 protected:
  /// Fills the mesh for the rectangle `rect`; the base fills the rectangle with one quad of the
  /// graphic's colour, texture coordinates 0 to 1.
  virtual void OnPopulateMesh(VertexHelper& vertexHelper, const Rect& rect);
  /// Called when the graphic is switched on, after it marked itself dirty.
  virtual void OnGraphicEnable() {}
  /// Called when the graphic is switched off (also before it is destroyed while on).
  virtual void OnGraphicDisable() {}

  Color color_ = Color::White();
  bool raycastTarget_ = true;

 private:
  friend class Canvas;
  /// UpdateMesh for the rectangle `rect`, known to be laid out.
  void UpdateMesh(const Rect& rect);

  Color tint_ = Color::White();
  int depth_ = -1;
  bool verticesDirty_ = true;
  Rect meshRect_{};
  VertexHelper mesh_;
  MulticastAction<> dirtyVertices_;
  MulticastAction<> dirtyMaterial_;
};

}  // namespace rs
