#pragma once

#include "platform/physics/Collider.h"

namespace rs {

/// A capsule collider: `height` end to end (caps included) along the local axis `direction`
/// (0 x, 1 y, 2 z), `radius` across; a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
 public:
  /// Radius in local units.
  float Radius() const { return radius; }
  /// Sets the radius in local units; negative values are taken as 0.
  void SetRadius(float value);
  /// Height end to end in local units, caps included.
  float Height() const { return height; }
  /// Sets the height in local units; negative values are taken as 0.
  void SetHeight(float value);
  /// The local axis of the capsule: 0 x, 1 y, 2 z.
  int Direction() const { return direction; }
  /// Sets the axis; values outside 0-2 are ignored.
  void SetDirection(int value);

  /// Editor fields: center, radius, height, direction, isTrigger.
  static void Reflect(FieldList<CapsuleCollider>& f);

 protected:
  void DescribeShape(detail::ColliderGeometry& geometry) const override;

 private:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;
};

}  // namespace rs
