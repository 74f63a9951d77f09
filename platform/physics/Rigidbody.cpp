/*
 * Gives a game object simulated motion: settings are plain fields that PhysicsWorld copies into
 * Bullet, while velocities live in the Bullet body alone. OnEnable adds the body to the world, and
 * OnDisable or the destructor takes it out. Outside that time world_ is null, so setters merely
 * store their value, velocities read as zero and forces are dropped. Setting changes go through
 * ApplySettings, which adds the body to Bullet anew; velocity and force calls act on it directly
 * and wake it.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/RigidBodyState.h"

namespace rs {

using detail::FromBullet;
using detail::ToBullet;

Rigidbody::Rigidbody() = default;

// An engine torn down without hooks destroys its bodies before its world.
Rigidbody::~Rigidbody() { Leave(); }

void Rigidbody::Leave() {
  // Remove clears world_, so a second call, as from the destructor after OnDisable, does nothing.
  if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() { GetEngine().Extension<PhysicsWorld>().Add(*this); }

void Rigidbody::OnDisable() { Leave(); }

void Rigidbody::SettingsChanged() {
  if (world_) world_->ApplySettings(*this);
}

void Rigidbody::SetMass(float value) {
  mass = std::max(value, 1e-7f);
  SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool value) {
  // Returns early because ApplySettings would take the body out of Bullet and wake it for nothing.
  if (isKinematic == value) return;
  isKinematic = value;
  SettingsChanged();
}

void Rigidbody::SetUseGravity(bool value) {
  if (useGravity == value) return;
  useGravity = value;
  SettingsChanged();
}

void Rigidbody::SetDrag(float value) {
  drag = std::max(value, 0.0f);
  SettingsChanged();
}

void Rigidbody::SetAngularDrag(float value) {
  angularDrag = std::max(value, 0.0f);
  SettingsChanged();
}

Vector3 Rigidbody::Velocity() const {
  return world_ ? FromBullet(state_->Body().getLinearVelocity()) : Vector3(0, 0, 0);
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  if (!world_ || isKinematic) return;
  state_->Body().setLinearVelocity(ToBullet(velocity));
  state_->Body().activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
  return world_ ? FromBullet(state_->Body().getAngularVelocity()) : Vector3(0, 0, 0);
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
  if (!world_ || isKinematic) return;
  state_->Body().setAngularVelocity(ToBullet(velocity));
  state_->Body().activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!world_ || isKinematic) return;
  btRigidBody& body = state_->Body();
  const float bodyMass = std::max(mass, 1e-7f);
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(ToBullet(force));
      break;
    case ForceMode::Acceleration:
      body.applyCentralForce(ToBullet(force * bodyMass));
      // Bullet divides by mass, so multiplying first cancels it out: a VelocityChange of 3 on mass
      // 2 becomes an impulse of 6 and adds a velocity of 3.
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(ToBullet(force));
      break;
    case ForceMode::VelocityChange:
      body.applyCentralImpulse(ToBullet(force * bodyMass));
      break;
  }
  body.activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
  if (!world_ || isKinematic) return;
  const Vector3 position = GetTransform().Position();
  const float distance = Distance(position, explosionPosition);
  if (explosionRadius > 0 && distance > explosionRadius) return;
  // Fades linearly to 0 at the radius: at distance 4 of 10, a force of 100 acts with 60. A radius
  // of 0 or less means full strength everywhere.
  const float falloff = explosionRadius > 0 ? 1 - distance / explosionRadius : 1.0f;
  // Lowering the source tilts the push upwards; the falloff still uses the real position.
  const Vector3 from = explosionPosition - Vector3(0, upwardsModifier, 0);
  const Vector3 direction = Normalized(position - from);
  AddForce(direction * (explosionForce * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
  return world_ && state_->Body().getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (world_) state_->Body().activate(true);
}

void Rigidbody::OnTransformMoved(Transform&) {
  if (!writingBack_) moved_ = true;
}

void Rigidbody::Reflect(FieldList<Rigidbody>& f) {
  // The members are bound directly, so values set this way bypass the setters' clamps.
  f.Field("mass", &Rigidbody::mass);
  f.Field("isKinematic", &Rigidbody::isKinematic);
  f.Field("useGravity", &Rigidbody::useGravity);
  f.Field("drag", &Rigidbody::drag);
  f.Field("angularDrag", &Rigidbody::angularDrag);
}

}  // namespace rs
