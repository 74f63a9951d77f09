#pragma once

#include <btBulletDynamicsCommon.h>

namespace rs::detail {

/// A Bullet rigid body that remembers what the step last computed for it while kinematic: the
/// velocity from a pose that had not moved, and its bounds. A kinematic body at rest then costs
/// the step no arithmetic: Bullet would compute the very same bits again. Every rigid body of
/// our worlds is one.
class StepCachedBody : public btRigidBody {
 public:
  using btRigidBody::btRigidBody;
  /// To be called when the collision shape changed in place (a compound rebuilt).
  void ForgetBounds() { boundsKnown_ = false; }

 private:
  friend class DynamicsWorld;

  /// True when saveKinematicState(step) would write back exactly what the body holds.
  bool VelocityHolds(btScalar step) const;
  void RememberVelocity(btScalar step, bool fromRest);
  /// True when the bounds remembered are what Bullet would compute for the pose and shape now.
  bool BoundsHold(btScalar threshold) const;
  void RememberBounds(btScalar threshold);

  bool velocityKnown_ = false;
  btScalar velocityStep_ = 0;
  btTransform velocityPose_;
  btVector3 linear_{0, 0, 0};
  btVector3 angular_{0, 0, 0};

  bool boundsKnown_ = false;
  btScalar boundsThreshold_ = 0;
  const btCollisionShape* boundsShape_ = nullptr;
  btTransform boundsPose_;
  btVector3 boundsMin_{0, 0, 0};
  btVector3 boundsMax_{0, 0, 0};
};

/// Bullet's discrete world with the kinematic bodies' per-step work skipped where it would
/// repeat itself bit for bit; every call into the broadphase is made as before, so its trees,
/// the pairs and every query result stay the same.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;

 protected:
  void saveKinematicState(btScalar timeStep) override;
};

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
  DynamicsWorld dynamics_;
  btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace rs::detail
