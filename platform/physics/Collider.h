#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/MathFields.h"
#include "platform/core/TransformWatcher.h"
#include "platform/math/Vector.h"

namespace rs {

class PhysicsWorld;
class Rigidbody;

namespace detail {
class ColliderBody;
class RigidBodyState;
struct ColliderGeometry;
}  // namespace detail

/// Base of the box, sphere and capsule colliders: a shape that follows its object's transform
/// and scale and that physics queries and rigid bodies see while the collider is active and
/// enabled. A trigger collider is seen by queries as the settings say and never blocks bodies.
class Collider : public Component, private TransformWatcher {
 public:
  /// A collider outside any world until it is enabled in the scene.
  Collider();
  ~Collider() override;

  /// The shape's centre in the object's local space.
  Vector3 Center() const { return center; }
  /// Moves the shape within its object; the next query sees it there.
  void SetCenter(Vector3 value);
  /// True for a trigger: no contacts, and queries see it only when asked to.
  bool IsTrigger() const { return isTrigger; }
  /// Switches between trigger and solid at once.
  void SetIsTrigger(bool value);
  /// The rigid body on the same object, or null.
  Rigidbody* AttachedRigidbody() const;

  /// Joins the physics world of the engine.
  void OnEnable() override;
  /// Leaves the physics world.
  void OnDisable() override;

 protected:
  /// Tells the world that the shape's size changed; the next query sees the new size.
  void ShapeChanged();
  /// The shape in local units, as the concrete collider defines it.
  virtual void DescribeShape(detail::ColliderGeometry& geometry) const = 0;

  Vector3 center{0, 0, 0};
  bool isTrigger = false;

 private:
  friend class PhysicsWorld;
  friend class detail::ColliderBody;
  friend class detail::RigidBodyState;

  void OnTransformMoved(Transform& transform) override;
  void Leave();

  PhysicsWorld* world_ = nullptr;  // set while registered; the engine's world outlives it
  std::unique_ptr<detail::ColliderBody> body_;
};

}  // namespace rs
