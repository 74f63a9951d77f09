#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <variant>

#include "platform/physics/detail/ColliderGeometry.h"
#include "platform/physics/detail/WorldShape.h"

namespace rs {
class Collider;
}

namespace rs::detail {

/// Collision filter groups: static colliders block bodies; the colliders of an object with a
/// rigid body, and triggers, are seen by queries only (the body carries copies of the shapes).
/// Kinematic bodies meet moving bodies only: against static colliders or each other neither
/// side moves, so those pairs would cost narrow-phase work every step for nothing.
enum FilterGroup : int {
  kStaticGroup = 1,
  kBodyGroup = 2,
  kQueryOnlyGroup = 4,
  kKinematicGroup = 8,
};

/// What a Bullet collision object's user index says it belongs to.
enum ObjectTag : int {
  kColliderTag = 1,
  kBodyTag = 2,
};

/// A collider's Bullet collision object with its shape, and the same shape in world space for
/// the exact queries. Kept for the collider's lifetime so re-enabling allocates nothing.
class alignas(64) ColliderBody {
 public:
  explicit ColliderBody(Collider& owner);
  ColliderBody(const ColliderBody&) = delete;
  ColliderBody& operator=(const ColliderBody&) = delete;

  Collider& Owner() const { return owner_; }
  btCollisionObject& Object() { return object_; }
  const WorldShape& World() const { return world_; }

  /// Reads the object's pose and scale and the collider's shape now; rebuilds the Bullet shape
  /// when its world size changed and returns true then.
  bool Refresh();
  /// The exact test of the shape against a query box (a Box shape). The answers for the last
  /// two boxes are kept until the collider is refreshed: a detector that stands still and asks
  /// about a collider that stands still gets the same answer without the test.
  bool OverlapsBox(const WorldShape& box);
  /// A copy of the Bullet shape for a rigid body, and where it sits relative to the object's
  /// position and rotation.
  std::unique_ptr<btCollisionShape> MakeBodyShape(btTransform& local) const;

  /// Listed in the world's moved list.
  bool listedMoved = false;
  /// The filter group while in the Bullet world; 0 when out of it.
  int group = 0;
  /// Where it stands in the world's list of colliders; -1 when out of the world.
  int worldIndex = -1;

 private:
  void BuildShape(int direction);

  // Laid out by use: what every refresh reads and writes of its own first, in the body's first
  // two cache lines with the public flags; then Bullet's object and shape, which its bounds
  // update reads; last the answers only the detectors' box queries read.
  Collider& owner_;
  uint64_t refreshes_ = 0;  // counts Refresh calls: answers of an earlier one are stale
  int builtDirection_ = -1;
  float builtLength_ = 0;  // the segment length the Bullet shape was built for
  // The rest of the world size the Bullet shape was built for (what SameSize compares).
  struct BuiltSize {
    ShapeKind kind = ShapeKind::Box;
    Vector3 halfExtents{0, 0, 0};
    float radius = 0;
  } built_;
  Vector3 localOffset_{0, 0, 0};  // shape centre relative to the object, in its rotated frame
  WorldShape world_;
  btCollisionObject object_;
  std::variant<std::monostate, btBoxShape, btSphereShape, btCapsuleShape, btCapsuleShapeX,
               btCapsuleShapeZ>
      shape_;
  struct BoxAnswer {
    WorldShape box;
    uint64_t refresh = 0;  // the Refresh it was given after
    bool overlaps = false;
    bool known = false;
  };
  BoxAnswer boxAnswers_[2];
  int nextBoxAnswer_ = 0;
};

}  // namespace rs::detail
