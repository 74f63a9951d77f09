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

/// Bullet's broadphase of two bounding-volume trees with two shortcuts that leave the trees,
/// their stage lists, the pairs and every counter as Bullet's own code leaves them:
/// - when new bounds are still inside the leaf's enlarged bounds, Bullet's update would change
///   nothing in the trees, and only the bookkeeping it does in any case is done. It is tried
///   where that is likely: for bounds handed over again (SetBoundsAgain, a body at rest), moving
///   bodies and query-only colliders;
/// - setAabb leaves the pair search after an update out for an object that no pair can include
///   (its filter mask is 0): that search only counts the leaves it meets, which size the next
///   pair clean-up. The count is made by a plain walk while it can still matter, and not at all
///   once it already reaches the number of pairs (the clean-up then covers all pairs either way).
class TreeBroadphase final : public btDbvtBroadphase {
 public:
  TreeBroadphase() { stack_.reserve(128); }
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  /// setAabb for bounds handed over before.
  void SetBoundsAgain(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                      btDispatcher* dispatcher);

 private:
  // Bullet's setAabb when the bounds fit in the leaf's enlarged bounds; false otherwise.
  bool KeepLeaf(btDbvtProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax);
  // The calls the pair search of `leaf` in `tree` would make to its pair callback.
  int CountSearchHits(const btDbvt& tree, const btDbvtNode* leaf);

  btAlignedObjectArray<const btDbvtNode*> stack_;
};

/// Bullet's discrete world with the kinematic bodies' per-step work skipped where it would
/// repeat itself bit for bit; every call into the broadphase is made as before, so its trees,
/// the pairs and every query result stay the same.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, TreeBroadphase* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
        tree_(*broadphase) {}
  void updateAabbs() override;

 protected:
  void saveKinematicState(btScalar timeStep) override;

 private:
  TreeBroadphase& tree_;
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
  TreeBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  DynamicsWorld dynamics_;
  btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace rs::detail
