#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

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

 private:
  Rigidbody& owner_;
  btCompoundShape compound_;
  btSphereShape placeholder_{0.05f};
  std::vector<std::unique_ptr<btCollisionShape>> children_;
  StepCachedBody body_;
};

}  // namespace rs::detail
