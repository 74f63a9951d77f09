/*
 * Registers the three concrete collider types and the rigid body with the ComponentRegistry, each
 * under its class name as text. Collider itself is left out: it is abstract and cannot be created.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rs {

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ComponentRegistry::Register<Rigidbody>("Rigidbody");
}

}  // namespace rs
