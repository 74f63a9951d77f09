#pragma once

#include "platform/physics/Collider.h"

namespace rs {

/// A sphere collider; its world radius is `radius` times the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  /// Radius in local units.
  float Radius() const { return radius; }
  /// Sets the radius in local units; negative values are taken as 0.
  void SetRadius(float value);

  /// Editor fields: center, radius, isTrigger.
  static void Reflect(FieldList<SphereCollider>& f);

 protected:
  void DescribeShape(detail::ColliderGeometry& geometry) const override;

 private:
  float radius = 0.5f;
};

}  // namespace rs
