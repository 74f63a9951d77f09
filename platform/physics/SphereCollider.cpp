/*
 * Clamps a sphere's local radius and hands it on unscaled, so the object's scale enters only when
 * ColliderBody::Refresh turns the described geometry into a world shape.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/physics/detail/ColliderGeometry.h"

namespace rs {

void SphereCollider::SetRadius(float value) {
  radius = std::max(value, 0.0f);
  ShapeChanged();
}

void SphereCollider::DescribeShape(detail::ColliderGeometry& geometry) const {
  geometry.kind = detail::ShapeKind::Sphere;
  geometry.radius = radius;
}

void SphereCollider::Reflect(FieldList<SphereCollider>& f) {
  f.Field("center", &SphereCollider::center);
  f.Field("radius", &SphereCollider::radius);
  f.Field("isTrigger", &SphereCollider::isTrigger);
}

}  // namespace rs
