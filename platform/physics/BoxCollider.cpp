/*
 * Gives the physics code its box: SetSize stores the edge lengths and reports the change, and
 * DescribeShape copies them into the geometry record on request.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/detail/ColliderGeometry.h"

namespace rs {

void BoxCollider::SetSize(Vector3 value) {
  size = value;
  ShapeChanged();
}

void BoxCollider::DescribeShape(detail::ColliderGeometry& geometry) const {
  geometry.kind = detail::ShapeKind::Box;
  geometry.size = size;
}

void BoxCollider::Reflect(FieldList<BoxCollider>& f) {
  f.Field("center", &BoxCollider::center);
  f.Field("size", &BoxCollider::size);
  f.Field("isTrigger", &BoxCollider::isTrigger);
}

}  // namespace rs
