/*
 * Keeps a capsule's radius, height and axis, reports each change a setter accepts through
 * ShapeChanged and copies the three into the geometry record on request.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/physics/detail/ColliderGeometry.h"

namespace rs {

void CapsuleCollider::SetRadius(float value) {
  radius = std::max(value, 0.0f);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  height = std::max(value, 0.0f);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
  // An out-of-range axis is dropped: the old one stays and no change is reported.
  if (value < 0 || value > 2) return;
  direction = value;
  ShapeChanged();
}

void CapsuleCollider::DescribeShape(detail::ColliderGeometry& geometry) const {
  geometry.kind = detail::ShapeKind::Capsule;
  geometry.radius = radius;
  geometry.height = height;
  // A scene file may hold any number; an axis outside 0-2 is read as y.
  geometry.direction = direction >= 0 && direction <= 2 ? direction : 1;
}

void CapsuleCollider::Reflect(FieldList<CapsuleCollider>& f) {
  f.Field("center", &CapsuleCollider::center);
  f.Field("radius", &CapsuleCollider::radius);
  f.Field("height", &CapsuleCollider::height);
  // Binds the member itself, not SetDirection, which is why DescribeShape checks the axis again.
  f.Field("direction", &CapsuleCollider::direction);
  f.Field("isTrigger", &CapsuleCollider::isTrigger);
}

}  // namespace rs
