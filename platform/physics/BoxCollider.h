#pragma once

#include "platform/physics/Collider.h"

namespace rs {

/// A box collider: `size` full edge lengths in the object's local units around `center`.
class BoxCollider : public Collider {
 public:
  /// Full edge lengths in local units; the world size is this times the object's scale.
  Vector3 Size() const { return size; }
  /// Sets the edge lengths; the next query sees the new size.
  void SetSize(Vector3 value);

  /// Editor fields: center, size, isTrigger.
  static void Reflect(FieldList<BoxCollider>& f);

 protected:
  void DescribeShape(detail::ColliderGeometry& geometry) const override;

 private:
  Vector3 size{1, 1, 1};
};

}  // namespace rs
