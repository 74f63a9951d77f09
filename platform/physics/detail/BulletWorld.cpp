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
      tree_.SetBoundsAgain(object->getBroadphaseHandle(), cached->boundsMin_, cached->boundsMax_,
                           m_dispatcher1);
      continue;
    }
    updateSingleAabb(object);
    if (cached) cached->RememberBounds(gContactBreakingThreshold);
  }
}

namespace {

// The stage lists of btDbvtBroadphase, kept as its own code keeps them.
void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
  if (item->links[0])
    item->links[0]->links[1] = item->links[1];
  else
    list = item->links[1];
  if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}

}  // namespace

bool TreeBroadphase::KeepLeaf(btDbvtProxy* proxy, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
  // Bullet's path for a leaf of the dynamic tree whose enlarged bounds still hold the new ones:
  // btDbvt::update finds them contained and returns, no pair search follows.
  const btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
  if (proxy->stage == STAGECOUNT || !Intersect(proxy->leaf->volume, aabb) ||
      !proxy->leaf->volume.Contain(aabb))
    return false;
  ++m_updates_call;
  ListRemove(proxy, m_stageRoots[proxy->stage]);
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  proxy->stage = m_stageCurrent;
  ListAppend(proxy, m_stageRoots[m_stageCurrent]);
  return true;
}

void TreeBroadphase::SetBoundsAgain(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                                    const btVector3& aabbMax, btDispatcher* dispatcher) {
  if (!KeepLeaf(static_cast<btDbvtProxy*>(proxy), aabbMin, aabbMax))
    setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void TreeBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                             const btVector3& aabbMax, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  const bool pairless = proxy->m_collisionFilterMask == 0 && !m_deferedcollide &&
                        !m_paircache->getOverlapFilterCallback();
  // A moving body coming to rest, and the query-only colliders of bodies, often stay inside
  // their leaf's enlarged bounds; colliders that game code moves seldom do and go to Bullet.
  if ((pairless || (proxy->m_collisionFilterGroup & kBodyGroup)) &&
      KeepLeaf(proxy, aabbMin, aabbMax))
    return;
  if (!pairless) {
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    return;
  }
  const bool fromFixed = proxy->stage == STAGECOUNT;
  const unsigned updatesDone = m_updates_done;
  m_deferedcollide = true;
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  m_deferedcollide = false;
  // Bullet searches after moving the leaf to the dynamic tree and after every update it counts.
  const bool searched = fromFixed || m_updates_done != updatesDone;
  if (!searched || m_newpairs >= m_paircache->getNumOverlappingPairs()) return;
  m_newpairs += CountSearchHits(m_sets[1], proxy->leaf) + CountSearchHits(m_sets[0], proxy->leaf);
}

int TreeBroadphase::CountSearchHits(const btDbvt& tree, const btDbvtNode* leaf) {
  // btDbvt::collideTTpersistentStack(tree.m_root, leaf): a node meeting the leaf's bounds is
  // opened, every other leaf it meets is one call.
  if (!tree.m_root) return 0;
  int hits = 0;
  stack_.resize(0);
  stack_.push_back(tree.m_root);
  do {
    const btDbvtNode* node = stack_[stack_.size() - 1];
    stack_.pop_back();
    if (node == leaf || !Intersect(node->volume, leaf->volume)) continue;
    if (node->isinternal()) {
      stack_.push_back(node->childs[0]);
      stack_.push_back(node->childs[1]);
    } else {
      ++hits;
    }
  } while (stack_.size() > 0);
  return hits;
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
