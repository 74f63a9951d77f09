#pragma once

namespace rs {

/// Makes BoxCollider, SphereCollider, CapsuleCollider and Rigidbody known to scene files.
void RegisterPhysicsComponents();

}  // namespace rs
