#pragma once

#include "platform/core/Component.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

/// The streak behind a bullet, a pooled object of its own: stretched along the bullet's forward
/// axis from the bullet back toward where it was fired, up to `maxLength` world units, drawing
/// nothing until the bullet has moved `minLength`. Once the bullet is spent (hidden or gone) the
/// streak goes back to the object pool.
class Tracer : public Component {
 public:
  /// Takes its mesh.
  void Awake() override;
  /// Follows `bullet` from where it is now.
  void Follow(Transform& bullet);
  /// Stretches the streak to the distance flown, or returns it to the pool.
  void LateUpdate() override;

  /// Editor fields: maxLength, minLength, width.
  static void Reflect(FieldList<Tracer>& f);

  /// Longest streak, world units.
  float maxLength = 3;
  /// Shortest streak drawn, world units.
  float minLength = 0.05f;
  /// Thickness, world units.
  float width = 0.025f;

 private:
  void ShowMesh(bool shown);

  Handle<MeshRenderer> mesh_;
  Handle<Transform> bullet_;
  Vector3 start_{0, 0, 0};
};

}  // namespace rs
