#pragma once

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

/// The streak behind a bullet, a pooled object of its own: stretched from the bullet back toward
/// where it was fired, up to `maxLength` world units, drawing nothing until the bullet has moved
/// `minLength`. A streak that starts at a drawn muzzle beside the bullet's own start bends into
/// the bullet's line over its first `joinDistance` units, so it leaves the barrel and ends where
/// the bullet is. Once the bullet is spent (hidden or gone) the streak goes back to the object
/// pool.
class Tracer : public Component {
 public:
  /// Takes its mesh.
  void Awake() override;
  /// Follows `bullet` from where it is now.
  void Follow(Transform& bullet) { Follow(bullet, bullet.Position()); }
  /// Follows `bullet` from where it is now, the streak leaving from `muzzle`.
  void Follow(Transform& bullet, Vector3 muzzle);
  /// Stretches the streak to the distance flown, or returns it to the pool.
  void LateUpdate() override;

  /// Editor fields: maxLength, minLength, width, joinDistance.
  static void Reflect(FieldList<Tracer>& f);

  /// Longest streak, world units.
  float maxLength = 3;
  /// Shortest streak drawn, world units.
  float minLength = 0.05f;
  /// Thickness, world units.
  float width = 0.025f;
  /// Flight distance over which a streak from a muzzle joins the bullet's line, world units.
  float joinDistance = 4;

 private:
  void ShowMesh(bool shown);
  /// The streak's point `flown` units along the flight in direction `direction`.
  Vector3 PointAt(float flown, Vector3 direction) const;

  Handle<MeshRenderer> mesh_;
  Handle<Transform> bullet_;
  Vector3 start_{0, 0, 0};
  Vector3 muzzleOffset_{0, 0, 0};
};

}  // namespace rs
