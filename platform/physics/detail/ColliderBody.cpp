/*
 * Turns a collider's local geometry and its object's transform into two matching forms: a
 * WorldShape for the exact box test, and a Bullet collision object with its shape. Refresh comes
 * first: it fills world_ and localOffset_, moves the Bullet object, and rebuilds the shape only
 * when the size changed. OverlapsBox and MakeBodyShape read those results, so they answer for the
 * pose and size of the last Refresh.
 */
#include "platform/physics/detail/ColliderBody.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/detail/BulletMath.h"

namespace rs::detail {

ColliderBody::ColliderBody(Collider& owner) : owner_(owner) {
  object_.setUserIndex(kColliderTag);
  object_.setUserPointer(this);
}

namespace {

Vector3 AxisOf(int direction) {
  Vector3 axis{0, 0, 0};
  axis[direction] = 1;
  return axis;
}

// `bLength` is b's segment length, kept from when b was measured.
template <class Size>
bool SameSize(const WorldShape& a, const Size& b, float bLength) {
  return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
         glm::distance(a.segmentA, a.segmentB) == bLength;
}

}  // namespace

bool ColliderBody::Refresh() {
  ++refreshes_;
  const Transform& transform = owner_.GetTransform();
  ColliderGeometry geometry;
  owner_.DescribeShape(geometry);
  const Vector3 scale = glm::abs(transform.LossyScale());
  const Quaternion rotation = transform.Rotation();

  world_.kind = geometry.kind;
  world_.rotation = rotation;
  world_.center = transform.TransformPoint(owner_.Center());
  // The scale keeps its sign here, unlike for the extents: a centre at x = 1 under a scale of -2
  // must sit at -2, on the mirrored side.
  localOffset_ = owner_.Center() * transform.LossyScale();
  world_.halfExtents = Vector3(0, 0, 0);
  world_.radius = 0;
  // Boxes and spheres keep this zero-length segment, so the length that SameSize compares is 0 for
  // them.
  world_.segmentA = world_.segmentB = world_.center;
  const int direction = geometry.direction;
  switch (geometry.kind) {
    case ShapeKind::Box:
      world_.halfExtents = glm::abs(geometry.size) * scale * 0.5f;
      break;
    case ShapeKind::Sphere:
      world_.radius = std::fabs(geometry.radius) * std::max({scale.x, scale.y, scale.z});
      break;
    case ShapeKind::Capsule: {
      // With radius 0.5, height 2, axis y and scale (1, 3, 2), across is 2, the world radius 1,
      // the half height 3 and the half segment 2. When the caps use up the whole height, the
      // segment shrinks to a point.
      const float across = std::max(scale[(direction + 1) % 3], scale[(direction + 2) % 3]);
      world_.radius = std::fabs(geometry.radius) * across;
      const float halfHeight = std::fabs(geometry.height) * scale[direction] * 0.5f;
      const float halfSegment = std::max(halfHeight - world_.radius, 0.0f);
      const Vector3 axis = rotation * AxisOf(direction) * halfSegment;
      world_.segmentA = world_.center - axis;
      world_.segmentB = world_.center + axis;
      break;
    }
  }
  object_.setWorldTransform(ToBullet(world_.center, rotation));
  // A mere move ends here, after the object has taken its new pose. builtDirection_ starts at -1,
  // so the first call goes on to build.
  if (builtDirection_ == direction && SameSize(world_, built_, builtLength_)) return false;
  BuildShape(direction);
  builtDirection_ = direction;
  built_.kind = world_.kind;
  built_.halfExtents = world_.halfExtents;
  built_.radius = world_.radius;
  builtLength_ = glm::distance(world_.segmentA, world_.segmentB);
  return true;
}

bool ColliderBody::OverlapsBox(const WorldShape& box) {
  // Compared bit for bit: the test is a function of the bits it is given.
  static_assert(sizeof(WorldShape) == 18 * sizeof(float), "WorldShape has no padding to compare");
  // Refresh raises the counter even when it keeps the shape, since a new pose alone can change the
  // answer.
  for (const BoxAnswer& answer : boxAnswers_)
    if (answer.known && answer.refresh == refreshes_ &&
        std::memcmp(&answer.box, &box, sizeof box) == 0)
      return answer.overlaps;
  BoxAnswer& answer = boxAnswers_[nextBoxAnswer_];
  nextBoxAnswer_ ^= 1;
  answer.box = box;
  answer.refresh = refreshes_;
  answer.overlaps = BoxOverlapsShape(world_, box);
  answer.known = true;
  return answer.overlaps;
}

void ColliderBody::BuildShape(int direction) {
  const float cylinder = glm::distance(world_.segmentA, world_.segmentB);
  btCollisionShape* shape = nullptr;
  switch (world_.kind) {
    case ShapeKind::Box:
      shape = &shape_.emplace<btBoxShape>(ToBullet(world_.halfExtents));
      break;
    case ShapeKind::Sphere:
      shape = &shape_.emplace<btSphereShape>(world_.radius);
      break;
    case ShapeKind::Capsule:
      if (direction == 0)
        shape = &shape_.emplace<btCapsuleShapeX>(world_.radius, cylinder);
      else if (direction == 2)
        shape = &shape_.emplace<btCapsuleShapeZ>(world_.radius, cylinder);
      else
        shape = &shape_.emplace<btCapsuleShape>(world_.radius, cylinder);
      break;
  }
  // The emplace above destroyed the previous shape, so the object must be given the new one before
  // Bullet reads it.
  object_.setCollisionShape(shape);
}

std::unique_ptr<btCollisionShape> ColliderBody::MakeBodyShape(btTransform& local) const {
  local.setIdentity();
  local.setOrigin(ToBullet(localOffset_));
  const float height = glm::distance(world_.segmentA, world_.segmentB);
  // The cases are positions in the shape_ variant and must follow its order; 0, before the first
  // build, gives null, which RebuildShape skips.
  switch (shape_.index()) {
    case 1:
      return std::make_unique<btBoxShape>(ToBullet(world_.halfExtents));
    case 2:
      return std::make_unique<btSphereShape>(world_.radius);
    case 3:
      return std::make_unique<btCapsuleShape>(world_.radius, height);
    case 4:
      return std::make_unique<btCapsuleShapeX>(world_.radius, height);
    case 5:
      return std::make_unique<btCapsuleShapeZ>(world_.radius, height);
    default:
      return nullptr;
  }
}

}  // namespace rs::detail
