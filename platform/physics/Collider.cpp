/*
 * Links a collider to its engine's physics world: enabling adds it, disabling or destruction
 * removes it, and changes in between are passed on through world_. While world_ is null, the
 * setters only store the value.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/ColliderBody.h"

namespace rs {

Collider::Collider() = default;

// An engine torn down without hooks destroys its colliders before its world.
Collider::~Collider() { Leave(); }

// Also runs for a collider that never joined a world, hence the null test.
void Collider::Leave() {
  if (world_) world_->Remove(*this);
}

void Collider::OnEnable() { GetEngine().Extension<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() { Leave(); }

void Collider::SetCenter(Vector3 value) {
  center = value;
  ShapeChanged();
}

void Collider::SetIsTrigger(bool value) {
  // Setting the same value again returns early and spares the world a regroup.
  if (isTrigger == value) return;
  isTrigger = value;
  if (!world_) return;
  world_->Regroup(*this);
  world_->ShapeChanged(AttachedRigidbody());
}

Rigidbody* Collider::AttachedRigidbody() const { return GetGameObject().GetComponent<Rigidbody>(); }

void Collider::ShapeChanged() {
  if (world_) world_->MarkMoved(*this);
}

void Collider::OnTransformMoved(Transform&) {
  if (world_) world_->MarkMoved(*this);
}

}  // namespace rs
