#pragma once

#include <btBulletDynamicsCommon.h>

namespace rs::detail {

/// The Bullet objects of one physics world, in the order they must be built and torn down.
class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  btDiscreteDynamicsWorld& Dynamics() { return dynamics_; }
  btDbvtBroadphase& Broadphase() { return broadphase_; }
  /// The traversal stack the queries share, kept so that a query allocates nothing.
  btAlignedObjectArray<const btDbvtNode*>& Stack() { return stack_; }

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld dynamics_;
  btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace rs::detail
