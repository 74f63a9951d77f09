#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/EngineExtension.h"
#include "platform/core/MathFields.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

struct btDbvtAabbMm;
struct btDbvtNode;

namespace rs {

class Collider;
class Engine;
class Rigidbody;

namespace detail {
class BulletWorld;
class ColliderBody;
}  // namespace detail

/// One engine's physics: its colliders and rigid bodies in a Bullet world, the queries over them
/// and the fixed-step simulation. Made by the engine on first use (Engine::Extension). Queries
/// first bring every collider whose object moved since the last query up to date, so they see
/// objects where they are now; they allocate nothing.
class PhysicsWorld final : public EngineExtension {
 public:
  /// An empty world with the default gravity.
  PhysicsWorld();
  ~PhysicsWorld() override;

  /// The world of the current engine (Engine::CurrentFor, for the static call named `call`),
  /// made on first use; null when there is none.
  static PhysicsWorld* Current(const char* call = "PhysicsWorld::Current");

  /// Whether queries asked with QueryTriggerInteraction::UseGlobal see triggers; default true.
  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool value) { queriesHitTriggers_ = value; }
  /// The acceleration of bodies that use gravity; default (0, -9.81, 0).
  Vector3 Gravity() const;
  /// Sets the gravity of every body, sleeping ones included.
  void SetGravity(Vector3 gravity);

  /// The nearest collider the ray enters within `maxDistance` (infinity: no limit), on a layer
  /// of `layerMask`; a collider the ray starts inside is not hit. False and `hit` untouched
  /// when there is none.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
               LayerMask layerMask, QueryTriggerInteraction triggers);
  /// Every collider the ray enters, nearest first, into `results`; when more are hit than fit,
  /// the nearest are kept. Returns how many were stored.
  int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                      float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers);
  /// The colliders touching or overlapping the oriented box, into `results` (at most its
  /// size, in no particular order). Returns how many were stored.
  int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Handle<Collider>> results,
                         Quaternion orientation, LayerMask layerMask,
                         QueryTriggerInteraction triggers);
  /// The colliders touching or overlapping the sphere, into `results` (at most its size, in no
  /// particular order). Returns how many were stored.
  int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Handle<Collider>> results,
                            LayerMask layerMask, QueryTriggerInteraction triggers);

  /// Brings the colliders of objects moved since the last query or step up to date.
  void SyncTransforms();
  /// The fixed step: moves the dynamic bodies and writes their poses to their transforms.
  void PhysicsStep(float fixedDeltaTime) override;

  /// Number of colliders in the world.
  int ColliderCount() const { return static_cast<int>(colliders_.size()); }
  /// The Bullet world underneath, for benchmarks that compare with Bullet's own queries.
  detail::BulletWorld& Backend() { return *bullet_; }

 private:
  friend class Collider;
  friend class Rigidbody;

  void Add(Collider& collider);
  void Remove(Collider& collider);
  void MarkMoved(Collider& collider);
  void Regroup(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void ApplySettings(Rigidbody& body);
  void ShapeChanged(Rigidbody* body);
  void PrepareForStep(Rigidbody& body);
  void WriteBack(Rigidbody& body);
  bool Accepts(QueryTriggerInteraction triggers) const;
  /// Hands `collector` every collider leaf of the trees that `volume` reaches, as a walk of both
  /// trees would, in the same order.
  template <class Collector>
  void CollectOverlaps(const btDbvtAabbMm& volume, LayerMask layerMask, Collector& collector);
  /// When few colliders are on the layers of `layerMask`: the one leaf among them that a walk
  /// of the trees with `volume` would hand over (null when none) and true; false when there are
  /// too many to test one by one or when two or more are reached (their order needs the walk).
  bool FindOnlyCandidate(const btDbvtAabbMm& volume, LayerMask layerMask, bool hitTriggers,
                         const btDbvtNode*& only);
  /// Sorts the colliders by layer again when a collider came or went or an object changed layer.
  void RefreshLayerIndex();
  /// True while a body that is neither static nor kinematic is in the Bullet world.
  bool MovingBodyPresent() const;

  std::unique_ptr<detail::BulletWorld> bullet_;
  std::vector<detail::ColliderBody*> moved_;
  std::vector<detail::ColliderBody*> colliders_;  // every collider in the world
  // colliders_ sorted by layer: layer L's are byLayer_[layerStart_[L] .. layerStart_[L + 1]);
  // those on no layer 0-31, which no mask names, are left out.
  std::vector<detail::ColliderBody*> byLayer_;
  std::array<uint32_t, 33> layerStart_{};
  bool layerIndexStale_ = true;
  uint64_t layerChangesSeen_ = 0;
  std::vector<Rigidbody*> bodies_;
  bool queriesHitTriggers_ = true;
};

}  // namespace rs
