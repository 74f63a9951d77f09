/*
 * Assembles a rigid body's Bullet shape from copies of its object's collider shapes; children_
 * owns the copies while the compound holds plain pointers to them. It also caches the inverse of
 * the parent's matrix.
 */
#include "platform/physics/detail/RigidBodyState.h"

#include <cstring>
#include <glm/matrix.hpp>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/ColliderBody.h"

namespace rs::detail {

RigidBodyState::RigidBodyState(Rigidbody& owner)
    : owner_(owner), body_(1, nullptr, &placeholder_, btVector3(1, 1, 1)) {
  body_.setUserIndex(kBodyTag);
  body_.setUserPointer(&owner_);
}

RigidBodyState::~RigidBodyState() = default;

void RigidBodyState::RebuildShape() {
  // The compound must let go of its children before clear() destroys them.
  while (compound_.getNumChildShapes() > 0)
    compound_.removeChildShapeByIndex(compound_.getNumChildShapes() - 1);
  children_.clear();
  for (auto& component : owner_.GetGameObject().Components()) {
    auto* collider = dynamic_cast<Collider*>(component.get());
    if (!collider || !collider->IsActiveAndEnabled() || collider->IsTrigger()) continue;
    const ColliderBody* shapeSource = collider->body_.get();
    if (!shapeSource) continue;
    btTransform local;
    auto shape = shapeSource->MakeBodyShape(local);
    if (!shape) continue;
    compound_.addChildShape(local, shape.get());
    children_.push_back(std::move(shape));
  }
  compound_.recalculateLocalAabb();
  // The compound is refilled at the same address, so BoundsHold, which compares shape pointers,
  // could not notice the change by itself.
  body_.ForgetBounds();
  body_.setCollisionShape(children_.empty() ? static_cast<btCollisionShape*>(&placeholder_)
                                            : &compound_);
}

const Matrix4x4& RigidBodyState::ParentInverse(const Matrix4x4& parentWorld) {
  // Any changed bit forces a new inverse, even 0 against -0, which == would call equal.
  if (!parentInverseKnown_ || std::memcmp(&parentWorld_, &parentWorld, sizeof parentWorld) != 0) {
    parentWorld_ = parentWorld;
    parentInverse_ = glm::inverse(parentWorld);
    parentInverseKnown_ = true;
  }
  return parentInverse_;
}

}  // namespace rs::detail
