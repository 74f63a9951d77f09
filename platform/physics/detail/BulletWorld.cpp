#include "platform/physics/detail/BulletWorld.h"

namespace rs::detail {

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
