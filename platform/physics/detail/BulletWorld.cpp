#include "platform/physics/detail/BulletWorld.h"

#include <cstring>

#include "platform/physics/detail/ColliderBody.h"

namespace rs::detail {

namespace {

// Bitwise equality: Bullet's results are a function of the bits it is given, and a signed zero
// or a padding lane must not make two inputs look equal that are not.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// One of our bodies while kinematic, else null.
StepCachedBody* CachedKinematic(btCollisionObject* object) {
  if (object->getUserIndex() != kBodyTag || !object->isKinematicObject()) return nullptr;
  return static_cast<StepCachedBody*>(object);
}

}  // namespace

bool StepCachedBody::VelocityHolds(btScalar step) const {
  return velocityKnown_ && !getMotionState() && SameBits(velocityStep_, step) &&
         SameBits(getWorldTransform(), velocityPose_) &&
         SameBits(getInterpolationWorldTransform(), velocityPose_) &&
         SameBits(getLinearVelocity(), linear_) && SameBits(getAngularVelocity(), angular_) &&
         SameBits(getInterpolationLinearVelocity(), linear_) &&
         SameBits(getInterpolationAngularVelocity(), angular_);
}

void StepCachedBody::RememberVelocity(btScalar step, bool fromRest) {
  // Only a computation from a pose equal to the previous one repeats itself while at rest.
  velocityKnown_ = fromRest && !getMotionState();
  if (!velocityKnown_) return;
  velocityStep_ = step;
  velocityPose_ = getWorldTransform();
  linear_ = getLinearVelocity();
  angular_ = getAngularVelocity();
}

bool StepCachedBody::BoundsHold(btScalar threshold) const {
  return boundsKnown_ && boundsShape_ == getCollisionShape() &&
         SameBits(boundsThreshold_, threshold) && SameBits(getWorldTransform(), boundsPose_);
}

void StepCachedBody::RememberBounds(btScalar threshold) {
  // A body whose bounds Bullet found too large was switched off instead of updated.
  boundsKnown_ = getActivationState() != DISABLE_SIMULATION && getBroadphaseHandle();
  if (!boundsKnown_) return;
  boundsThreshold_ = threshold;
  boundsShape_ = getCollisionShape();
  boundsPose_ = getWorldTransform();
  boundsMin_ = getBroadphaseHandle()->m_aabbMin;
  boundsMax_ = getBroadphaseHandle()->m_aabbMax;
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  // As Bullet's own loop, in the same order.
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject())
      continue;
    StepCachedBody* cached = CachedKinematic(body);
    if (cached && cached->VelocityHolds(timeStep)) continue;
    const bool fromRest =
        SameBits(body->getInterpolationWorldTransform(), body->getWorldTransform());
    body->saveKinematicState(timeStep);
    if (cached) cached->RememberVelocity(timeStep, fromRest);
  }
}

void DynamicsWorld::updateAabbs() {
  // As Bullet's own loop, in the same order; a remembered kinematic body hands the broadphase
  // the bounds it was given last time, which are what Bullet would compute again.
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
    StepCachedBody* cached = CachedKinematic(object);
    if (cached && cached->BoundsHold(gContactBreakingThreshold)) {
      getBroadphase()->setAabb(object->getBroadphaseHandle(), cached->boundsMin_,
                               cached->boundsMax_, m_dispatcher1);
      continue;
    }
    updateSingleAabb(object);
    if (cached) cached->RememberBounds(gContactBreakingThreshold);
  }
}

BulletWorld::BulletWorld()
    : dispatcher_(&configuration_),
      dynamics_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
  dynamics_.setGravity(btVector3(0, -9.81f, 0));
  // Collider bounds are brought up to date when their objects move; no sweep over all of them.
  dynamics_.setForceUpdateAllAabbs(false);
  stack_.reserve(128);
}

BulletWorld::~BulletWorld() = default;

}  // namespace rs::detail
