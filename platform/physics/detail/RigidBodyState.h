#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/physics/detail/BulletWorld.h"

namespace rs {
class Rigidbody;
}

namespace rs::detail {

/// A rigid body's Bullet body: a compound of copies of its object's collider shapes, or a small
/// contact-free sphere while it has none.
class RigidBodyState {
 public:
  explicit RigidBodyState(Rigidbody& owner);
  ~RigidBodyState();
  RigidBodyState(const RigidBodyState&) = delete;
  RigidBodyState& operator=(const RigidBodyState&) = delete;

  btRigidBody& Body() { return body_; }
  const btRigidBody& Body() const { return body_; }
  /// Rebuilds the compound from the active non-trigger colliders on the owner's object.
  void RebuildShape();
  /// True when the body has at least one collider shape.
  bool HasShape() const { return !children_.empty(); }
  /// The inverse of the parent's world matrix `parentWorld`, kept while that matrix stays the
  /// same bit for bit: the pose written back each step is turned into local values with it.
  const Matrix4x4& ParentInverse(const Matrix4x4& parentWorld);

 private:
  Rigidbody& owner_;
  btCompoundShape compound_;
  btSphereShape placeholder_{0.05f};
  std::vector<std::unique_ptr<btCollisionShape>> children_;
  StepCachedBody body_;
  bool parentInverseKnown_ = false;
  Matrix4x4 parentWorld_{1.0f};
  Matrix4x4 parentInverse_{1.0f};
};

}  // namespace rs::detail
