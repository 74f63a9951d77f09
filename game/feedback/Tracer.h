#pragma once

#include "platform/core/Component.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

/// The streak behind a bullet: its object, a child of the bullet, is stretched back along the
/// bullet's forward axis from the bullet to where it was fired, up to `maxLength` world units.
/// It draws nothing until the bullet has moved `minLength`.
class Tracer : public Component {
 public:
  /// Takes its mesh.
  void Awake() override;
  /// Remembers where the bullet starts its flight.
  void OnEnable() override;
  /// Stretches the streak to the distance flown.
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
  Handle<MeshRenderer> mesh_;
  Vector3 start_{0, 0, 0};
};

}  // namespace rs
