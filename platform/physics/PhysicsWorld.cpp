/*
 * Registers colliders and rigid bodies in one Bullet world, answers ray, box and sphere queries
 * from the broadphase trees, and runs the fixed step. A moved collider is only queued in moved_;
 * SyncTransforms drains that queue before queries, steps and body setup, so the trees are current
 * when walked. Changes to a body wait in its shapeChanged_ and moved_ flags until PrepareForStep
 * sends them to Bullet, and WriteBack carries the simulated poses back afterwards. When a body
 * joins or leaves, the colliders on its object are regrouped, since with a body present they serve
 * queries only.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/BulletWorld.h"
#include "platform/physics/detail/ColliderBody.h"
#include "platform/physics/detail/RigidBodyState.h"

namespace rs {

using detail::BulletWorld;
using detail::ColliderBody;
using detail::FromBullet;
using detail::ToBullet;
using detail::WorldShape;

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<BulletWorld>()) { moved_.reserve(64); }

// Leave ends in Remove, which erases the body from bodies_ and so ends the loop, while the Bullet
// world still exists.
PhysicsWorld::~PhysicsWorld() {
  // Components normally leave before the world goes; any still here are let go of cleanly.
  while (!bodies_.empty()) bodies_.back()->Leave();
}

PhysicsWorld* PhysicsWorld::Current(const char* call) {
  Engine* engine = Engine::CurrentFor(call);
  return engine ? &engine->Extension<PhysicsWorld>() : nullptr;
}

Vector3 PhysicsWorld::Gravity() const { return FromBullet(bullet_->Dynamics().getGravity()); }

void PhysicsWorld::SetGravity(Vector3 gravity) {
  bullet_->Dynamics().setGravity(ToBullet(gravity));
  // Bullet only passes the change to awake bodies; sleeping ones get it too.
  for (Rigidbody* body : bodies_)
    if (body->useGravity && !body->isKinematic) body->state_->Body().setGravity(ToBullet(gravity));
}

namespace {

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool AcceptsCollider(const ColliderBody& body, LayerMask layerMask, bool hitTriggers) {
  const Collider& collider = body.Owner();
  if (collider.IsTrigger() && !hitTriggers) return false;
  return layerMask.Contains(collider.GetGameObject().Layer());
}

// Rigid bodies sit in the same trees as colliders, so the tag is checked before the user pointer
// is cast; null means the leaf is not a collider.
ColliderBody* ColliderOf(const btDbvtNode* leaf) {
  auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
  auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
  if (object->getUserIndex() != detail::kColliderTag) return nullptr;
  return static_cast<ColliderBody*>(object->getUserPointer());
}

// Keeps the nearest hits, nearest first; a hit as near as one stored goes after it.
struct RayCollector : btDbvt::ICollide {
  Vector3 origin;
  Vector3 direction;
  float maxDistance;
  LayerMask layerMask;
  bool hitTriggers;
  // Must not be empty: Process reads the last stored hit as soon as count equals the size.
  std::span<RaycastHit> results;
  size_t count = 0;

  void Process(const btDbvtNode* leaf) override {
    ColliderBody* body = ColliderOf(leaf);
    if (!body || !AcceptsCollider(*body, layerMask, hitTriggers)) return;
    const float limit = count == results.size() ? results[count - 1].distance : maxDistance;
    float distance = 0;
    Vector3 normal{0, 0, 0};
    if (!detail::RayShape(body->World(), origin, direction, limit, distance, normal)) return;
    if (count == results.size() && distance >= limit) return;
    // Starts at the first free slot, or at the last one when full, which drops the farthest hit.
    // With 2, 5 and 9 stored in three slots, a hit at 4 moves 5 to the last slot, stops at 2 and
    // lands in the middle; 9 is gone.
    size_t slot = std::min(count, results.size() - 1);
    if (count < results.size()) ++count;
    while (slot > 0 && results[slot - 1].distance > distance) {
      results[slot] = results[slot - 1];
      --slot;
    }
    RaycastHit& hit = results[slot];
    hit.point = origin + direction * distance;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = &body->Owner();
    hit.transform = &body->Owner().GetTransform();
  }
};

struct OverlapCollector : btDbvt::ICollide {
  const WorldShape* box = nullptr;  // a box query, or else a sphere one
  Vector3 sphereCenter{0, 0, 0};
  float sphereRadius = 0;
  LayerMask layerMask;
  bool hitTriggers;
  std::span<Handle<Collider>> results;
  size_t count = 0;

  void Process(const btDbvtNode* leaf) override {
    if (count == results.size()) return;
    ColliderBody* body = ColliderOf(leaf);
    if (!body || !AcceptsCollider(*body, layerMask, hitTriggers)) return;
    const bool overlaps =
        box ? body->OverlapsBox(*box)
            : detail::SphereOverlapsShape(body->World(), sphereCenter, sphereRadius);
    if (overlaps) results[count++] = &body->Owner();
  }
};

// How far along the ray it stays inside the bounds of everything in the world; negative when
// it misses them.
float ExitDistance(const btDbvtBroadphase& broadphase, Vector3 origin, Vector3 direction) {
  // Joins the root bounds into one box and clips the ray against its three slabs. With bounds from
  // -10 to 10, origin (0, 0, -15) and direction (0, 0, 1), x and y are parallel and inside, z runs
  // from 5 to 25, and the result is 25.
  bool any = false;
  btVector3 lo(0, 0, 0);
  btVector3 hi(0, 0, 0);
  for (const btDbvt& set : broadphase.m_sets) {
    if (!set.m_root) continue;
    const btVector3 mins = set.m_root->volume.Mins();
    const btVector3 maxs = set.m_root->volume.Maxs();
    // The first root seeds the box; starting from the zero vectors would stretch it to the world
    // origin.
    if (!any) {
      lo = mins;
      hi = maxs;
      any = true;
    } else {
      lo.setMin(mins);
      hi.setMax(maxs);
    }
  }
  if (!any) return -1;
  // Starting at 0 rules out a box wholly behind the origin, whose exit is negative.
  float enter = 0;
  float exit = INFINITY;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis];
    const float d = direction[axis];
    if (std::fabs(d) < 1e-12f) {
      if (o < lo[axis] || o > hi[axis]) return -1;
      continue;
    }
    float t1 = (lo[axis] - o) / d;
    float t2 = (hi[axis] - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
    if (enter > exit) return -1;
  }
  return exit;
}

}  // namespace

namespace {

std::string Describe(std::initializer_list<float> values) {
  std::string text = values.size() > 1 ? "(" : "";
  for (const float v : values) {
    char number[32];
    std::snprintf(number, sizeof number, "%g", static_cast<double>(v));
    if (text.size() > 1) text += ", ";
    text += number;
  }
  return values.size() > 1 ? text + ")" : text;
}

// A query handed a value that is not a finite number finds nothing, and says so once.
[[gnu::noinline]] bool ReportNotFinite(const char* query, const char* argument,
                                       std::initializer_list<float> values) {
  Log::Error(std::string(query) + ": " + argument + " " + Describe(values) +
             " is not finite; pass finite numbers (nothing was hit)");
  return false;
}

inline bool Finite(const char* query, const char* argument, std::initializer_list<float> values) {
  for (const float v : values)
    if (!std::isfinite(v)) return ReportNotFinite(query, argument, values);
  return true;
}

bool Finite(const char* query, const char* argument, Vector3 v) {
  return Finite(query, argument, {v.x, v.y, v.z});
}

// A ray's length may be infinite (no limit) but not NaN.
bool ValidRay(const char* query, Vector3 origin, Vector3 direction, float maxDistance) {
  if (!Finite(query, "origin", origin) || !Finite(query, "direction", direction)) return false;
  if (std::isnan(maxDistance)) {
    Log::Error(std::string(query) +
               ": maxDistance is NaN; pass a length, or infinity for no limit (nothing was hit)");
    return false;
  }
  return true;
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           LayerMask layerMask, QueryTriggerInteraction triggers) {
  // Checked here too so that the log names this query; the same check inside RaycastNonAlloc then
  // passes silently.
  if (!ValidRay("Physics.Raycast", origin, direction, maxDistance)) return false;
  RaycastHit nearest;
  if (RaycastNonAlloc(origin, direction, std::span<RaycastHit>(&nearest, 1), maxDistance, layerMask,
                      triggers) == 0)
    return false;
  hit = nearest;
  return true;
}

int PhysicsWorld::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                                  float maxDistance, LayerMask layerMask,
                                  QueryTriggerInteraction triggers) {
  if (!ValidRay("Physics.RaycastNonAlloc", origin, direction, maxDistance)) return 0;
  // A unit direction makes the ray parameter a world distance, which the limits and hit.distance
  // rely on.
  direction = Normalized(direction);
  if (results.empty() || !IsFinite(origin) || direction == Vector3(0, 0, 0) || !(maxDistance > 0))
    return 0;
  SyncTransforms();
  btDbvtBroadphase& broadphase = bullet_->Broadphase();
  // A ray that misses the joined root bounds cannot meet a leaf. Otherwise the walk gets a little
  // slack against rounding: an unlimited ray that exits at 25 is walked for 25 * 1.001 + 0.01 =
  // 25.035.
  const float exit = ExitDistance(broadphase, origin, direction);
  if (exit < 0) return 0;
  // An unlimited ray ends where it leaves the world, which keeps Bullet's bounds tests precise.
  const float length = std::min(maxDistance, exit * 1.001f + 0.01f);
  RayCollector collector;
  collector.origin = origin;
  collector.direction = direction;
  // The caller's own limit, not the shortened length, which serves the tree walk alone.
  collector.maxDistance = maxDistance;
  collector.layerMask = layerMask;
  collector.hitTriggers = Accepts(triggers);
  collector.results = results;
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + direction * length);
  btVector3 inverse;
  unsigned int signs[3];
  // The walk wants reciprocals and signs. A zero component gets a huge value to avoid dividing by
  // zero: direction (0, 0, -1) gives BT_LARGE_FLOAT twice and -1, with signs 0, 0 and 1.
  for (int axis = 0; axis < 3; ++axis) {
    inverse[axis] = direction[axis] == 0 ? BT_LARGE_FLOAT : 1.0f / direction[axis];
    signs[axis] = inverse[axis] < 0;
  }
  const btVector3 zero(0, 0, 0);
  for (btDbvt& set : broadphase.m_sets)
    if (set.m_root)
      set.rayTestInternal(set.m_root, from, to, inverse, signs, length, zero, zero,
                          bullet_->Stack(), collector);
  return static_cast<int>(collector.count);
}

int PhysicsWorld::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents,
                                     std::span<Handle<Collider>> results, Quaternion orientation,
                                     LayerMask layerMask, QueryTriggerInteraction triggers) {
  const char* query = "Physics.OverlapBoxNonAlloc";
  if (!Finite(query, "center", center) || !Finite(query, "halfExtents", halfExtents) ||
      !Finite(query, "orientation", {orientation.w, orientation.x, orientation.y, orientation.z}))
    return 0;
  halfExtents = glm::abs(halfExtents);
  if (results.empty() || !IsFinite(center) || !IsFinite(halfExtents)) return 0;
  SyncTransforms();
  WorldShape box;
  box.kind = detail::ShapeKind::Box;
  box.center = center;
  box.rotation = Normalize(orientation);
  box.halfExtents = halfExtents;
  // Half size of the upright box around the turned one: each box axis adds its absolute components
  // times its half extent. Half extents (2, 1, 1) turned 90 degrees about z give (1, 2, 1).
  const glm::mat3 axes = glm::mat3_cast(box.rotation);
  Vector3 reach{0, 0, 0};
  for (int i = 0; i < 3; ++i) reach += glm::abs(axes[i]) * halfExtents[i];
  OverlapCollector collector;
  collector.box = &box;
  collector.layerMask = layerMask;
  collector.hitTriggers = Accepts(triggers);
  collector.results = results;
  const btDbvtVolume volume =
      btDbvtVolume::FromMM(ToBullet(center - reach), ToBullet(center + reach));
  CollectOverlaps(volume, layerMask, collector);
  return static_cast<int>(collector.count);
}

int PhysicsWorld::OverlapSphereNonAlloc(Vector3 center, float radius,
                                        std::span<Handle<Collider>> results, LayerMask layerMask,
                                        QueryTriggerInteraction triggers) {
  const char* query = "Physics.OverlapSphereNonAlloc";
  if (!Finite(query, "position", center) || !Finite(query, "radius", {radius})) return 0;
  // A radius of 0 is a valid query for a point; a negative one finds nothing and logs nothing.
  if (results.empty() || !IsFinite(center) || !(radius >= 0) || !std::isfinite(radius)) return 0;
  SyncTransforms();
  OverlapCollector collector;
  collector.sphereCenter = center;
  collector.sphereRadius = radius;
  collector.layerMask = layerMask;
  collector.hitTriggers = Accepts(triggers);
  collector.results = results;
  // The cube around the sphere lets in too much at its corners: with radius 1, a point at (0.9,
  // 0.9, 0.9) from the center is inside it but about 1.56 away, so Process makes the exact test.
  const Vector3 reach(radius);
  const btDbvtVolume volume =
      btDbvtVolume::FromMM(ToBullet(center - reach), ToBullet(center + reach));
  CollectOverlaps(volume, layerMask, collector);
  return static_cast<int>(collector.count);
}

namespace {

// Up to this many colliders on a query's layers are tested one by one instead of walking the
// trees.
constexpr uint32_t kMaxDirectCandidates = 8;

// True when a walk of the tree with `volume` (collideTVNoStackAlloc) reaches `leaf`: it does
// exactly when the bounds of the leaf and of every node above it meet the volume.
bool WalkReaches(const btDbvtNode* leaf, const btDbvtVolume& volume) {
  for (const btDbvtNode* node = leaf; node; node = node->parent)
    if (!Intersect(node->volume, volume)) return false;
  return true;
}

}  // namespace

template <class Collector>
void PhysicsWorld::CollectOverlaps(const btDbvtVolume& volume, LayerMask layerMask,
                                   Collector& collector) {
  // Only colliders on the mask's layers can be reported. When at most one of them is reached,
  // the walk would hand over that one leaf alone (what else it visits the collector drops).
  const btDbvtNode* only = nullptr;
  if (FindOnlyCandidate(volume, layerMask, collector.hitTriggers, only)) {
    // Process still makes the exact shape test, as reaching a leaf only means that its bounds meet
    // the volume.
    if (only) collector.Process(only);
    return;
  }
  for (btDbvt& set : bullet_->Broadphase().m_sets)
    if (set.m_root) set.collideTVNoStackAlloc(set.m_root, volume, bullet_->Stack(), collector);
}

bool PhysicsWorld::FindOnlyCandidate(const btDbvtVolume& volume, LayerMask layerMask,
                                     bool hitTriggers, const btDbvtNode*& only) {
  RefreshLayerIndex();
  uint32_t candidates = 0;
  // Clearing the lowest set bit each round visits just the layers in the mask: 0b10010 gives layer
  // 1, then layer 4.
  for (uint32_t bits = layerMask.value; bits; bits &= bits - 1) {
    const int layer = std::countr_zero(bits);
    candidates += layerStart_[layer + 1] - layerStart_[layer];
  }
  if (candidates > kMaxDirectCandidates) return false;
  only = nullptr;
  for (uint32_t bits = layerMask.value; bits; bits &= bits - 1) {
    const int layer = std::countr_zero(bits);
    for (uint32_t i = layerStart_[layer]; i < layerStart_[layer + 1]; ++i) {
      ColliderBody& body = *byLayer_[i];
      // Rejected colliders must not count as reached, or an ignored trigger beside one accepted
      // collider would force the full walk.
      if (!AcceptsCollider(body, layerMask, hitTriggers)) continue;
      const auto* proxy = static_cast<const btDbvtProxy*>(body.Object().getBroadphaseHandle());
      if (!WalkReaches(proxy->leaf, volume)) continue;
      if (only) return false;
      only = proxy->leaf;
    }
  }
  return true;
}

void PhysicsWorld::RefreshLayerIndex() {
  const uint64_t changes = GameObject::LayerChanges();
  if (!layerIndexStale_ && changes == layerChangesSeen_) return;
  layerIndexStale_ = false;
  layerChangesSeen_ = changes;
  // A counting sort into storage reserved when the colliders joined: no allocation here.
  layerStart_.fill(0);
  // Counts go one slot higher than the layer, so the running sum turns slot L into the start of
  // layer L. Two colliders on layer 0 and one on layer 2 give 2 in slot 1 and 1 in slot 3, then
  // starts 0, 2, 2, 3, and layer 2 owns byLayer_[2 .. 3).
  for (const ColliderBody* body : colliders_) {
    const int layer = body->Owner().GetGameObject().Layer();
    if (layer >= 0 && layer < 32) ++layerStart_[layer + 1];
  }
  for (size_t layer = 1; layer < layerStart_.size(); ++layer)
    layerStart_[layer] += layerStart_[layer - 1];
  byLayer_.resize(layerStart_[32]);
  std::array<uint32_t, 32> next;
  std::copy_n(layerStart_.begin(), 32, next.begin());
  for (ColliderBody* body : colliders_) {
    const int layer = body->Owner().GetGameObject().Layer();
    if (layer >= 0 && layer < 32) byLayer_[next[layer]++] = body;
  }
}

bool PhysicsWorld::Accepts(QueryTriggerInteraction triggers) const {
  switch (triggers) {
    case QueryTriggerInteraction::Ignore:
      return false;
    case QueryTriggerInteraction::Collide:
      return true;
    case QueryTriggerInteraction::UseGlobal:
      break;
  }
  return queriesHitTriggers_;
}

namespace {

// While no moving body is in the world, Bullet's search for the new pairs of a moved object
// cannot find any: static colliders, kinematic bodies and query-only colliders pair with moving
// bodies only. The search is then skipped. What it would still have done, count the bounds it
// overlaps, only sizes Bullet's next pair clean-up, and that clean-up then covers every pair
// anyway: any pair present by then was added after this call, and every addition counts too.
class PairSearchSkip {
 public:
  PairSearchSkip(btDbvtBroadphase& broadphase, bool skip) : broadphase_(broadphase) {
    broadphase_.m_deferedcollide = skip;
  }
  // Goes back to false, not to the earlier value, so two of these must not be nested.
  ~PairSearchSkip() { broadphase_.m_deferedcollide = false; }
  PairSearchSkip(const PairSearchSkip&) = delete;
  PairSearchSkip& operator=(const PairSearchSkip&) = delete;

 private:
  btDbvtBroadphase& broadphase_;
};

}  // namespace

bool PhysicsWorld::MovingBodyPresent() const {
  for (const Rigidbody* body : bodies_) {
    // A body just added is in bodies_ but has no proxy yet when ApplySettings syncs for the first
    // time.
    const btBroadphaseProxy* proxy = body->state_->Body().getBroadphaseHandle();
    if (proxy && (proxy->m_collisionFilterGroup & detail::kBodyGroup)) return true;
  }
  return false;
}

void PhysicsWorld::SyncTransforms() {
  if (moved_.empty()) return;
  const PairSearchSkip skip(bullet_->Broadphase(), !MovingBodyPresent());
  btDiscreteDynamicsWorld& dynamics = bullet_->Dynamics();
  for (ColliderBody* body : moved_) {
    body->listedMoved = false;
    // Only marks the body. ApplySettings, which syncs before it looks at shapeChanged_, rebuilds
    // within the same call; otherwise the next PrepareForStep does.
    if (body->Refresh()) ShapeChanged(body->Owner().AttachedRigidbody());
    if (body->group) dynamics.updateSingleAabb(&body->Object());
  }
  moved_.clear();
}

void PhysicsWorld::Add(Collider& collider) {
  // Remove leaves the ColliderBody in place, so a collider that comes back reuses it.
  if (!collider.body_) collider.body_ = std::make_unique<ColliderBody>(collider);
  ColliderBody& body = *collider.body_;
  collider.world_ = this;
  body.worldIndex = static_cast<int>(colliders_.size());
  colliders_.push_back(&body);
  if (byLayer_.capacity() < colliders_.size()) byLayer_.reserve(colliders_.capacity());
  layerIndexStale_ = true;
  // Must come before Regroup, because Bullet computes the object's bounds from its shape and pose
  // when it is added.
  body.Refresh();
  collider.GetTransform().AddWatcher(collider);
  Regroup(collider);
  ShapeChanged(collider.AttachedRigidbody());
}

void PhysicsWorld::Remove(Collider& collider) {
  ColliderBody& body = *collider.body_;
  collider.GetTransform().RemoveWatcher(collider);
  // The queue holds plain pointers, so an entry left behind would still be refreshed after the
  // collider has left.
  if (body.listedMoved) {
    std::erase(moved_, &body);
    body.listedMoved = false;
  }
  if (body.group) bullet_->Dynamics().removeCollisionObject(&body.Object());
  body.group = 0;
  // The last collider fills the gap: removing A from A, B, C puts C at index 0 and tells it so. A
  // removed collider that is itself last is assigned to itself, which is why its index becomes -1
  // only afterwards.
  colliders_[body.worldIndex] = colliders_.back();
  colliders_[body.worldIndex]->worldIndex = body.worldIndex;
  colliders_.pop_back();
  body.worldIndex = -1;
  layerIndexStale_ = true;
  collider.world_ = nullptr;
  ShapeChanged(collider.AttachedRigidbody());
}

void PhysicsWorld::MarkMoved(Collider& collider) {
  ColliderBody& body = *collider.body_;
  // The flag keeps a collider in the queue once, however often it moves between two syncs.
  if (body.listedMoved) return;
  body.listedMoved = true;
  moved_.push_back(&body);
}

void PhysicsWorld::Regroup(Collider& collider) {
  ColliderBody& body = *collider.body_;
  const Rigidbody* attached = collider.AttachedRigidbody();
  // Being attached is not enough: the body must be in a world, so a collider whose body has left
  // acts as static again.
  const bool queryOnly = collider.IsTrigger() || (attached && attached->world_);
  const int group = queryOnly ? detail::kQueryOnlyGroup : detail::kStaticGroup;
  if (body.group == group) return;
  btDiscreteDynamicsWorld& dynamics = bullet_->Dynamics();
  // Bullet takes group and mask when an object is added, so a change means taking it out and
  // adding it again.
  if (body.group) dynamics.removeCollisionObject(&body.Object());
  body.Object().setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  (queryOnly ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  // A mask of 0 pairs with nothing, which leaves query-only colliders in the trees without making
  // contacts.
  dynamics.addCollisionObject(&body.Object(), group, queryOnly ? 0 : detail::kBodyGroup);
  // As Bullet does for static rigid bodies: a sleeping object is left out of the bounds update
  // of every step (SyncTransforms updates a moved collider's bounds itself).
  body.Object().setActivationState(ISLAND_SLEEPING);
  body.group = group;
}

namespace {

template <class F>
void ForEachCollider(GameObject& object, F&& f) {
  for (auto& component : object.Components())
    if (auto* collider = dynamic_cast<Collider*>(component.get())) f(*collider);
}

}  // namespace

void PhysicsWorld::Add(Rigidbody& body) {
  if (!body.state_) body.state_ = std::make_unique<detail::RigidBodyState>(body);
  // Set before the colliders are regrouped, as Regroup looks at it to make them query-only.
  body.world_ = this;
  body.shapeChanged_ = true;
  bodies_.push_back(&body);
  body.GetTransform().AddWatcher(body);
  ForEachCollider(body.GetGameObject(), [this](Collider& c) {
    if (c.world_ == this) Regroup(c);
  });
  ApplySettings(body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
  body.GetTransform().RemoveWatcher(body);
  btRigidBody& rigid = body.state_->Body();
  if (rigid.getBroadphaseHandle()) bullet_->Dynamics().removeRigidBody(&rigid);
  std::erase(bodies_, &body);
  // Cleared before regrouping, so that colliders other than triggers become static again.
  body.world_ = nullptr;
  ForEachCollider(body.GetGameObject(), [this](Collider& c) {
    if (c.world_ == this) Regroup(c);
  });
}

void PhysicsWorld::ShapeChanged(Rigidbody* body) {
  if (body && body->world_ == this) body->shapeChanged_ = true;
}

namespace {

void PushPose(Rigidbody& owner, btRigidBody& rigid) {
  const Transform& t = owner.GetTransform();
  const btTransform pose = ToBullet(t.Position(), Normalize(t.Rotation()));
  rigid.setWorldTransform(pose);
  // Bullet works out a kinematic body's velocity from the gap between these two poses, so the old
  // one is kept: 0.1 units moved in a 0.02 second step become 5 units per second. For a dynamic
  // body both are set, which makes the move a jump.
  if (!rigid.isKinematicObject()) rigid.setInterpolationWorldTransform(pose);
}

}  // namespace

void PhysicsWorld::ApplySettings(Rigidbody& body) {
  SyncTransforms();  // the compound copies the colliders' current sizes
  detail::RigidBodyState& state = *body.state_;
  btRigidBody& rigid = state.Body();
  btDiscreteDynamicsWorld& dynamics = bullet_->Dynamics();
  if (rigid.getBroadphaseHandle()) dynamics.removeRigidBody(&rigid);
  if (body.shapeChanged_) {
    state.RebuildShape();
    body.shapeChanged_ = false;
  }
  // The static flag goes too, because setMassProps sets it for the zero mass of a kinematic body,
  // and a body turned dynamic must lose it.
  int flags = rigid.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (body.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (!state.HasShape()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  rigid.setCollisionFlags(flags);
  if (body.isKinematic) {
    rigid.setMassProps(0, btVector3(0, 0, 0));
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // The mass field is also exposed through Reflect, past the clamp in SetMass, and Bullet treats
    // a mass of 0 as immovable.
    const float mass = std::max(body.mass, 1e-7f);
    btVector3 inertia(0, 0, 0);
    // Needs the compound as rebuilt above. Velocities are left alone in this branch, so changing
    // mass or drag does not stop a body.
    rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
    rigid.setMassProps(mass, inertia);
    // Forced, since setActivationState does not leave DISABLE_DEACTIVATION, which a body that was
    // kinematic carries.
    rigid.forceActivationState(ACTIVE_TAG);
    rigid.setDeactivationTime(0);
  }
  rigid.updateInertiaTensor();
  const int gravityFlag = BT_DISABLE_WORLD_GRAVITY;
  rigid.setFlags(body.useGravity ? rigid.getFlags() & ~gravityFlag
                                 : rigid.getFlags() | gravityFlag);
  // Bullet multiplies velocity by (1 - damping) to the power of the step time, so this gives
  // exp(-drag * time) at any step length. Drag 1 becomes damping 0.632 and leaves 36.8 percent of
  // the speed after one second.
  rigid.setDamping(1 - std::exp(-body.drag), 1 - std::exp(-body.angularDrag));
  PushPose(body, rigid);
  body.moved_ = false;
  if (body.isKinematic)
    dynamics.addRigidBody(&rigid, detail::kKinematicGroup, detail::kBodyGroup);
  else
    dynamics.addRigidBody(&rigid, detail::kBodyGroup,
                          detail::kStaticGroup | detail::kBodyGroup | detail::kKinematicGroup);
  // With the flag set, addRigidBody leaves the body's former gravity as it was, so a body that
  // used gravity before needs this reset.
  if (!body.useGravity) rigid.setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::PrepareForStep(Rigidbody& body) {
  if (body.shapeChanged_) {
    ApplySettings(body);
    return;
  }
  if (!body.moved_) return;
  btRigidBody& rigid = body.state_->Body();
  PushPose(body, rigid);
  // A sleeping body moved from outside must wake, or it would hang where it was put.
  if (!body.isKinematic) rigid.activate(true);
  const PairSearchSkip skip(bullet_->Broadphase(), !MovingBodyPresent());
  bullet_->Dynamics().updateSingleAabb(&rigid);
  body.moved_ = false;
}

void PhysicsWorld::WriteBack(Rigidbody& body) {
  const btRigidBody& rigid = body.state_->Body();
  // Kinematic bodies take their pose from the transform, so theirs is never written back.
  if (body.isKinematic || !rigid.isActive()) return;
  const btTransform& pose = rigid.getWorldTransform();
  const Vector3 position = FromBullet(pose.getOrigin());
  const Quaternion rotation = Normalize(FromBullet(pose.getRotation()));
  Transform& transform = body.GetTransform();
  // Makes OnTransformMoved ignore this change. Otherwise each written pose would count as a move
  // from outside and wake the body before the next step, so it could not fall asleep.
  body.writingBack_ = true;
  // The parent's inverse is kept while the parent stays put.
  if (const Transform* parent = transform.Parent())
    transform.SetPositionAndRotation(position, rotation,
                                     body.state_->ParentInverse(parent->LocalToWorldMatrix()));
  else
    transform.SetPositionAndRotation(position, rotation);
  body.writingBack_ = false;
}

void PhysicsWorld::PhysicsStep(float fixedDeltaTime) {
  SyncTransforms();
  // The negated comparison also turns away NaN.
  if (bodies_.empty() || !(fixedDeltaTime > 0)) return;
  for (size_t i = 0; i < bodies_.size(); ++i) PrepareForStep(*bodies_[i]);
  // With 0 substeps Bullet advances by exactly the given time in one step, with no splitting and
  // no remainder carried over.
  bullet_->Dynamics().stepSimulation(fixedDeltaTime, 0);
  for (size_t i = 0; i < bodies_.size(); ++i) WriteBack(*bodies_[i]);
}

}  // namespace rs
