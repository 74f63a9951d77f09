#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/MathFields.h"
#include "platform/core/TransformWatcher.h"
#include "platform/math/Vector.h"

namespace rs {

class PhysicsWorld;

namespace detail {
class RigidBodyState;
}

/// How a force given to a rigid body is applied.
enum class ForceMode {
  /// A force over the next fixed step, scaled by the mass (newtons).
  Force,
  /// An acceleration over the next fixed step, whatever the mass.
  Acceleration,
  /// An instant change of momentum, scaled by the mass.
  Impulse,
  /// An instant change of velocity, whatever the mass.
  VelocityChange,
};

/// Makes its object a body that the physics step moves, shaped by the non-trigger colliders on
/// the same object. A kinematic body is not moved by physics: it follows its transform and
/// pushes dynamic bodies. Moving the transform of a dynamic body teleports it.
class Rigidbody : public Component, private TransformWatcher {
 public:
  /// A body outside any world until it is enabled in the scene.
  Rigidbody();
  ~Rigidbody() override;

  float Mass() const { return mass; }
  /// Sets the mass; values below 1e-7 are taken as 1e-7.
  void SetMass(float value);
  bool IsKinematic() const { return isKinematic; }
  /// Switches between kinematic and dynamic at once: a force added right after applies.
  void SetIsKinematic(bool value);
  /// Whether gravity accelerates the body.
  bool UseGravity() const { return useGravity; }
  /// Switches gravity for this body at once.
  void SetUseGravity(bool value);
  /// Linear drag: the velocity falls by the factor e^-drag each second.
  float Drag() const { return drag; }
  /// Sets the linear drag; negative values are taken as 0.
  void SetDrag(float value);
  /// Angular drag: the spin falls by the factor e^-angularDrag each second.
  float AngularDrag() const { return angularDrag; }
  /// Sets the angular drag; negative values are taken as 0.
  void SetAngularDrag(float value);

  /// World velocity in units per second; zero while the body is not in the world.
  Vector3 Velocity() const;
  /// Sets the world velocity of a dynamic body in the world; ignored otherwise.
  void SetVelocity(Vector3 velocity);
  /// Spin in radians per second about the world axes.
  Vector3 AngularVelocity() const;
  /// Sets the spin of a dynamic body in the world; ignored otherwise.
  void SetAngularVelocity(Vector3 velocity);

  /// Adds a force at the centre of mass; ignored for a kinematic body or one not in the world.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// Pushes the body away from `explosionPosition` with `explosionForce` falling off linearly to
  /// nothing at `explosionRadius` (0: no falloff); the direction is taken from a point
  /// `upwardsModifier` below the explosion, which lifts the body. Distances are measured to the
  /// body's centre; a body beyond the radius is not touched.
  void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                         float upwardsModifier = 0, ForceMode mode = ForceMode::Force);
  /// True when Bullet has put the body to sleep for resting.
  bool IsSleeping() const;
  /// Wakes a sleeping body.
  void WakeUp();

  /// Joins the physics world; the body starts at its transform's pose.
  void OnEnable() override;
  /// Leaves the physics world; its colliders block other bodies as static colliders again.
  void OnDisable() override;

  /// Editor fields: mass, isKinematic, useGravity, drag, angularDrag.
  static void Reflect(FieldList<Rigidbody>& f);

 private:
  friend class PhysicsWorld;

  void OnTransformMoved(Transform& transform) override;
  void Leave();
  void SettingsChanged();

  float mass = 1;
  bool isKinematic = false;
  bool useGravity = true;
  float drag = 0;
  float angularDrag = 0.05f;

  PhysicsWorld* world_ = nullptr;  // set while registered; the engine's world outlives it
  std::unique_ptr<detail::RigidBodyState> state_;
  bool moved_ = true;         // the transform moved since the body's pose was last set
  bool shapeChanged_ = true;  // a collider of the object changed: rebuild the compound
  bool writingBack_ = false;  // the physics step is writing the body's pose to the transform
};

}  // namespace rs
