/*
 * Checks raycasts and overlap queries against boxes, spheres and capsules placed at positions
 * where the answer follows from simple arithmetic. The fixture owns an engine, and each test fills
 * it with colliders and queries through the static Physics functions without stepping the
 * simulation, so changes must be visible at once. Global operator new and delete are replaced to
 * count heap allocations, which lets one test show that repeated queries make none. The last test
 * captures the log to compare the errors for values that are not finite.
 */
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

// Counts heap allocations so the tests can show that queries make none.
namespace {
// Atomic because the replaced operator new serves the whole program, and any thread may allocate.
std::atomic<long> allocations{0};
}
// Replaces the global operator, so allocations inside the engine and the standard library are
// counted too. The default array form forwards here as well.
void* operator new(std::size_t size) {
  ++allocations;
  // malloc(0) may return null, which would look like a failure, although operator new must return
  // a valid pointer for size zero. Hence the minimum of one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Memory now comes from malloc, so both the plain and the sized form of delete must hand it to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace rs {
namespace {

constexpr float kTolerance = 1e-4f;

class PhysicsQueryTest : public testing::Test {
 protected:
  // Creates an object with a box centred on `position`, so with the default size the faces lie 0.5
  // away from it. The object belongs to the engine; the returned reference is valid until that
  // object is destroyed.
  BoxCollider& Box(const char* name, Vector3 position, Vector3 size = Vector3(1), int layer = 0) {
    GameObject& go = engine.CreateObject(name);
    go.GetTransform().SetPosition(position);
    go.SetLayer(layer);
    auto& box = go.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
  }

  // Casts an unlimited ray along +z with the default layers. A miss is recorded as a failure but
  // does not stop the test; the caller then gets a hit without a collider.
  RaycastHit CastForward(Vector3 origin = Vector3(0, 0, 0)) {
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(origin, Vector3(0, 0, 1), hit));
    return hit;
  }

  Engine engine;
};

TEST_F(PhysicsQueryTest, RaycastReportsTheNearestColliderAndNonAllocKeepsTheNearestFirst) {
  // Created out of order on purpose, so neither creation order nor its reverse gives the sorted
  // result. The near faces lie at 5 - 0.5 = 4.5, 9.5 and 14.5.
  Box("Far", Vector3(0, 0, 15));
  Box("Near", Vector3(0, 0, 5));
  Box("Middle", Vector3(0, 0, 10));

  const RaycastHit hit = CastForward();
  // CastForward cannot abort the test itself, so this guards the dereferences that follow.
  ASSERT_TRUE(hit.collider);
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Near");
  EXPECT_EQ(hit.transform.Get(), &hit.collider->GetTransform());
  EXPECT_NEAR(hit.distance, 4.5f, kTolerance);
  EXPECT_NEAR(hit.point.z, 4.5f, kTolerance);
  EXPECT_NEAR(hit.normal.z, -1.0f, kTolerance);

  std::array<RaycastHit, 5> all;
  ASSERT_EQ(Physics::RaycastNonAlloc(Vector3(0), Vector3(0, 0, 1), all), 3);
  EXPECT_NEAR(all[0].distance, 4.5f, kTolerance);
  EXPECT_NEAR(all[1].distance, 9.5f, kTolerance);
  EXPECT_NEAR(all[2].distance, 14.5f, kTolerance);

  // A buffer too small keeps the nearest; an empty one stores nothing.
  std::array<RaycastHit, 2> two;
  // Three boxes are on the ray but only two fit. "Far" must be the one dropped, whatever order the
  // colliders are visited in.
  ASSERT_EQ(Physics::RaycastNonAlloc(Vector3(0), Vector3(0, 0, 1), two), 2);
  EXPECT_EQ(two[0].collider->GetGameObject().Name(), "Near");
  EXPECT_EQ(two[1].collider->GetGameObject().Name(), "Middle");
  EXPECT_EQ(Physics::RaycastNonAlloc(Vector3(0), Vector3(0, 0, 1), std::span<RaycastHit>()), 0);

  // Length limits: a ray ending before the first face hits nothing.
  RaycastHit none;
  EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), none, 4.4f));
  // A length of 10 covers the faces at 4.5 and 9.5 but not the one at 14.5, although the buffer
  // has room for it.
  EXPECT_EQ(Physics::RaycastNonAlloc(Vector3(0), Vector3(0, 0, 1), all, 10), 2);
}

TEST_F(PhysicsQueryTest, UnlimitedRaysReachFarCollidersPrecisely) {
  Box("Far", Vector3(0, 0, 5000));
  // Neighbouring floats near 5000 are about 0.0005 apart, so the usual tolerance of 1e-4 would be
  // finer than the number can express.
  EXPECT_NEAR(CastForward().distance, 4999.5f, 1e-2f);
  RaycastHit hit;
  // The only box lies at positive z; a ray without a length limit still reaches in one direction
  // only.
  EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0, 0, -1), hit));
}

TEST_F(PhysicsQueryTest, IgnoreRaycastLayerIsSkippedUnlessTheMaskNamesIt) {
  // The ignored box is the nearer one, so a default ray that reports "Behind" must have passed
  // through it.
  Box("Ignored", Vector3(0, 0, 5), Vector3(1), Physics::kIgnoreRaycastLayer);
  Box("Behind", Vector3(0, 0, 10), Vector3(1), 7);
  EXPECT_EQ(CastForward().collider->GetGameObject().Name(), "Behind");
  RaycastHit hit;
  // The mask has one bit per layer. Naming the layer explicitly overrides the default exclusion,
  // and the box behind, on layer 7, is not in this mask.
  ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit, Physics::kInfinity,
                               LayerMask{1u << Physics::kIgnoreRaycastLayer}));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Ignored");
  EXPECT_FALSE(
      Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit, Physics::kInfinity, LayerMask{1u << 3}));
}

TEST_F(PhysicsQueryTest, TriggersAreHitAsTheSettingOrTheQuerySays) {
  Box("Trigger", Vector3(0, 0, 5)).SetIsTrigger(true);
  Box("Solid", Vector3(0, 0, 10));
  struct Case {
    bool global;
    QueryTriggerInteraction query;
    const char* expected;
  };
  // The trigger stands in front of the solid box, so the name that is hit tells whether triggers
  // counted. The last two rows set the query against the global setting, and the query must win.
  const Case cases[] = {
      {true, QueryTriggerInteraction::UseGlobal, "Trigger"},
      {false, QueryTriggerInteraction::UseGlobal, "Solid"},
      {true, QueryTriggerInteraction::Ignore, "Solid"},
      {false, QueryTriggerInteraction::Collide, "Trigger"},
  };
  std::array<Handle<Collider>, 4> overlaps;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Physics::SetQueriesHitTriggers(c.global);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit, Physics::kInfinity,
                                 Physics::DefaultRaycastLayers(), c.query));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), c.expected);
    // The small sphere lies inside the trigger and far from the solid box, whose near face is at
    // 9.5. The count is therefore 1 when triggers are seen and 0 otherwise.
    const int expectedOverlaps = std::string(c.expected) == "Trigger" ? 1 : 0;
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0, 0, 5), 0.1f, overlaps, Physics::AllLayers(),
                                             c.query),
              expectedOverlaps);
  }
}

TEST_F(PhysicsQueryTest, CollidersFollowMovedScaledAndSwitchedObjectsWithoutAStep) {
  BoxCollider& box = Box("Box", Vector3(0, 0, 5));
  EXPECT_NEAR(CastForward().distance, 4.5f, kTolerance);

  Transform& t = box.GetTransform();
  t.SetPosition(Vector3(0, 0, 8));
  EXPECT_NEAR(CastForward().distance, 7.5f, kTolerance);

  t.SetLocalScale(Vector3(1, 1, 4));
  // Scaling z by 4 makes the half-depth 2, so the face moves from 7.5 to 8 - 2 = 6.
  EXPECT_NEAR(CastForward().distance, 6.0f, kTolerance);

  // A parent's move and scale reach the child's collider.
  GameObject& parent = engine.CreateObject("Parent");
  // The parent still sits at the origin with scale 1, so attaching the box does not move it.
  t.SetParent(&parent.GetTransform());
  parent.GetTransform().SetPosition(Vector3(0, 0, 2));
  // The parent's offset puts the centre at 2 + 8 = 10, and the half-depth is still 2.
  EXPECT_NEAR(CastForward().distance, 8.0f, kTolerance);
  parent.GetTransform().SetLocalScale(Vector3(0.5f));
  // The parent's scale halves both the offset and the depth: the centre is at 2 + 0.5 * 8 = 6, the
  // half-depth is 1 and the face is at 5.
  EXPECT_NEAR(CastForward().distance, 2 + 4 - 1, kTolerance);

  // Centre and size changes are seen at once too.
  box.SetCenter(Vector3(0, 0, 2));
  box.SetSize(Vector3(1, 1, 0.5f));
  // The box's own offset of 2 is scaled by 4 before it is added to the local position 8, giving
  // 16. The parent turns that into 2 + 0.5 * 16 = 10. The half-depth is 0.25 * 4 * 0.5 = 0.5, so
  // the face is at 9.5.
  EXPECT_NEAR(CastForward().distance, 2 + 0.5f * (8 + 2 * 4) - 0.5f * 0.5f * 4 * 0.5f, kTolerance);

  RaycastHit hit;
  // Switching off the parent must hide the child's collider too, although the box itself remains
  // enabled.
  parent.SetActive(false);
  EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
  parent.SetActive(true);
  EXPECT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
  box.SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
  box.SetEnabled(true);
  // Destroying the parent takes the child with it. The count below checks that the collider is
  // really gone from the physics world and not merely skipped by rays.
  engine.DestroyImmediate(parent);
  EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
  EXPECT_EQ(PhysicsWorld::Current()->ColliderCount(), 0);
}

TEST_F(PhysicsQueryTest, RaysFindEachShapeAtItsSurface) {
  struct Case {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float distance;  // < 0: no hit
    Vector3 normal;
  };
  GameObject& sphere = engine.CreateObject("Sphere");
  sphere.GetTransform().SetPosition(Vector3(10, 0, 0));
  // A sphere cannot become an ellipsoid, so the largest axis decides: the radius is 0.5 * 3 = 1.5,
  // also along z where the scale is 2.
  sphere.GetTransform().SetLocalScale(Vector3(1, 3, 2));  // radius 0.5 x largest axis
  sphere.AddComponent<SphereCollider>();
  GameObject& capsule = engine.CreateObject("Capsule");
  capsule.GetTransform().SetPosition(Vector3(-10, 0, 0));
  auto& capsuleCollider = capsule.AddComponent<CapsuleCollider>();
  capsuleCollider.SetDirection(0);  // along x: spans -11..-9
  GameObject& box = engine.CreateObject("Turned");
  box.GetTransform().SetPosition(Vector3(0, 10, 0));
  box.GetTransform().SetRotation(Euler(0, 45, 0));
  box.AddComponent<BoxCollider>().SetSize(Vector3(2, 2, 2));
  const float diagonal = std::sqrt(2.0f);
  // A zero normal means it is not compared. A ray that starts inside a shape does not hit it. The
  // capsule side ray at x = -10.2 meets the straight part at y = 0.5, so it travels 4.5; the one
  // at z = 0.6 passes outside the radius of 0.5. The turned box shows its vertical edge at 10 -
  // 1.414 = 8.586.
  const Case cases[] = {
      {"sphere side", Vector3(10, 0, -10), Vector3(0, 0, 1), 10 - 1.5f, Vector3(0, 0, -1)},
      {"sphere from inside", Vector3(10, 0, 0), Vector3(0, 0, 1), -1, Vector3(0)},
      {"capsule cap", Vector3(-20, 0, 0), Vector3(1, 0, 0), 9, Vector3(-1, 0, 0)},
      {"capsule side", Vector3(-10.2f, 5, 0), Vector3(0, -1, 0), 4.5f, Vector3(0, 1, 0)},
      {"capsule miss", Vector3(-10, 5, 0.6f), Vector3(0, -1, 0), -1, Vector3(0)},
      {"turned box corner", Vector3(0, 10, -10), Vector3(0, 0, 1), 10 - diagonal, Vector3(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, c.direction, hit);
    ASSERT_EQ(found, c.distance >= 0);
    if (!found) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // At the edge of the turned box two faces meet, so no single normal is the right one, and only
    // the distance is checked there.
    if (c.normal != Vector3(0)) {
      EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-3f);
      EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-3f);
      EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-3f);
    }
  }
}

TEST_F(PhysicsQueryTest, OverlapsFilterByMaskAndShapeAndStopAtTheBuffer) {
  Box("Layer0", Vector3(0, 0, 0), Vector3(1), 0);
  Box("Layer3", Vector3(2, 0, 0), Vector3(1), 3);
  Box("Layer5", Vector3(-2, 0, 0), Vector3(1), 5);
  std::array<Handle<Collider>, 5> results;
  struct Case {
    const char* name;
    uint32_t mask;
    float radius;
    int expected;
  };
  // The side boxes begin at x = 1.5 and -1.5, so radius 1.6 reaches them, 1.4 does not, and 1.5
  // just touches and must count. The middle box contains the query's centre and is found whenever
  // the mask includes its layer.
  const Case cases[] = {
      {"all layers, reaching all", 0xFFFFFFFFu, 1.6f, 3},
      {"layers 3 and 5", (1u << 3) | (1u << 5), 1.6f, 2},
      {"layer 3 only", 1u << 3, 1.6f, 1},
      {"empty mask", 0, 1.6f, 0},
      {"too small to reach the side boxes", 0xFFFFFFFFu, 1.4f, 1},
      {"touching a face counts", 0xFFFFFFFFu, 1.5f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0), c.radius, results, LayerMask{c.mask}),
              c.expected);
  }
  std::array<Handle<Collider>, 1> one;
  // The radius reaches all three boxes, but the count returned is what was stored, never more than
  // the buffer holds.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0), 5, one), 1);
  EXPECT_TRUE(one[0]);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0), 5, std::span<Handle<Collider>>()), 0);

  // Oriented boxes: a turned slab reaches boxes that the unturned one misses.
  const Vector3 slab(1.3f, 0.1f, 0.1f);
  // At z = 1.2 the slab spans 1.1 to 1.3 and clears the boxes, which end at z = 0.5. Moved to the
  // origin, its half-width of 1.3 still stops short of the side boxes at 1.5.
  EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(0, 0, 1.2f), slab, results), 0);
  EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(0, 0, 0), slab, results), 1);
  // A half-width of 1.6 touches all three boxes, and the mask keeps only the one on layer 3.
  EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(0, 0, 0), Vector3(1.6f, 0.1f, 0.1f), results,
                                        IdentityQuaternion(), LayerMask{1u << 3}),
            1);
  // The thin box spans x from 0.8 to 1.2, inside the gap between the middle box ending at 0.5 and
  // the right one starting at 1.5.
  EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(1, 0, 0), Vector3(0.2f, 0.1f, 0.9f), results), 0);
  // A quarter turn about y lays the long side along x. It now spans 0.1 to 1.9 and reaches the
  // boxes on both sides of the gap.
  EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(1, 0, 0), Vector3(0.2f, 0.1f, 0.9f), results,
                                        Euler(0, 90, 0)),
            2);
  // At 45 degrees the long half-axis of 0.9 gives about 0.64 in x and z. One end drops to z = 0.26
  // inside a box, while the other rises to z = 1.54, clear of its neighbour, so one box is found.
  EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(1, 0, 0.9f), Vector3(0.2f, 0.1f, 0.9f), results,
                                        Euler(0, 45, 0)),
            1);
}

TEST_F(PhysicsQueryTest, OverlapsSeeSpheresAndCapsules) {
  GameObject& sphere = engine.CreateObject("Sphere");
  sphere.AddComponent<SphereCollider>();
  GameObject& capsule = engine.CreateObject("Capsule");
  capsule.GetTransform().SetPosition(Vector3(5, 0, 0));
  capsule.AddComponent<CapsuleCollider>();  // y from -1 to 1, radius 0.5
  std::array<Handle<Collider>, 4> results;
  struct Case {
    const char* name;
    Vector3 center;
    Vector3 halfExtents;  // zero: a sphere query of radius 0.3
    int expected;
  };
  // Sphere queries meet a shape within 0.5 + 0.3 = 0.8 of its centre or axis segment, so 0.7 hits
  // and 0.9 misses. For the box at (0.6, 0.6) the nearest corner is (0.4, 0.4), about 0.57 from
  // the centre: a test of bounding boxes alone would wrongly report an overlap. The capsule's
  // rounded end is checked in the same way.
  const Case cases[] = {
      {"sphere meets sphere", Vector3(0.7f, 0, 0), Vector3(0), 1},
      {"sphere misses sphere", Vector3(0.9f, 0, 0), Vector3(0), 0},
      {"sphere meets capsule side", Vector3(5.7f, 0.8f, 0), Vector3(0), 1},
      {"sphere misses capsule end", Vector3(5, 1.9f, 0), Vector3(0), 0},
      {"box meets sphere", Vector3(0.6f, 0, 0), Vector3(0.2f), 1},
      {"box near sphere corner misses", Vector3(0.6f, 0.6f, 0), Vector3(0.2f), 0},
      {"box meets capsule side", Vector3(5.6f, 0.5f, 0), Vector3(0.2f), 1},
      {"box beside capsule end misses", Vector3(5.5f, 1.4f, 0), Vector3(0.1f), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int found = c.halfExtents == Vector3(0)
                          ? Physics::OverlapSphereNonAlloc(c.center, 0.3f, results)
                          : Physics::OverlapBoxNonAlloc(c.center, c.halfExtents, results);
    EXPECT_EQ(found, c.expected);
  }
}

// Queries on a few layers test those layers' colliders one by one; they must see layer changes,
// colliders that come and go and trigger switches at once, as the walk over all colliders does.
TEST_F(PhysicsQueryTest, OverlapsFollowLayerChangesAndCollidersThatComeAndGo) {
  std::array<Handle<Collider>, 16> results;
  // Counts what touches a unit sphere at the origin on exactly one layer. The buffer has 16 slots,
  // more than any count expected here, so a full buffer cannot hide a wrong result.
  auto count = [&](int layer,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return Physics::OverlapSphereNonAlloc(Vector3(0), 1, results, LayerMask{1u << layer}, triggers);
  };
  BoxCollider& a = Box("A", Vector3(0), Vector3(1), 4);
  EXPECT_EQ(count(4), 1);
  a.GetGameObject().SetLayer(6);
  // Both the old and the new layer are asked: a collider left in the old layer's list would show
  // up here, one missing from the new list in the next line.
  EXPECT_EQ(count(4), 0);
  EXPECT_EQ(count(6), 1);
  BoxCollider& b = Box("B", Vector3(0.5f, 0, 0), Vector3(1), 6);
  EXPECT_EQ(count(6), 2);
  a.SetEnabled(false);
  EXPECT_EQ(count(6), 1);
  // Checks which collider remains as well as how many, since a count of 1 would also fit if the
  // wrong one had been dropped.
  EXPECT_EQ(results[0].Get(), &b);
  b.SetIsTrigger(true);
  EXPECT_EQ(count(6, QueryTriggerInteraction::Ignore), 0);
  EXPECT_EQ(count(6, QueryTriggerInteraction::Collide), 1);
  // Beyond a handful of colliders on the layers asked for, and far ones that are not reached.
  for (int i = 0; i < 12; ++i) Box("Near", Vector3(0, 0.1f * i, 0), Vector3(1), 7);
  for (int i = 0; i < 3; ++i) Box("Far", Vector3(10, 0, 3.0f * i), Vector3(1), 8);
  // The last of the twelve boxes is centred at y = 1.1, so its lower side at 0.6 still lies inside
  // the unit sphere. The boxes on layer 8 begin at x = 9.5, out of reach.
  EXPECT_EQ(count(7), 12);
  EXPECT_EQ(count(8), 0);
}

TEST_F(PhysicsQueryTest, QueriesAllocateNothing) {
  // Spreads 50 boxes over five columns and ten rows, each one unit further along z, so the queries
  // have a real set of colliders to search.
  for (int i = 0; i < 50; ++i) Box("Box", Vector3(i % 5, i / 5, 10 + i));
  std::array<RaycastHit, 5> hits;
  std::array<Handle<Collider>, 5> overlaps;
  // Results go into the fixed arrays captured from outside, so an allocation during a call can
  // only come from the query itself.
  auto queries = [&] {
    RaycastHit hit;
    Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit);
    Physics::RaycastNonAlloc(Vector3(0), Vector3(0.1f, 0.2f, 1), hits);
    Physics::OverlapBoxNonAlloc(Vector3(2, 2, 20), Vector3(3), overlaps, Euler(10, 20, 30));
    Physics::OverlapSphereNonAlloc(Vector3(2, 2, 20), 3, overlaps);
  };
  queries();  // warms the traversal stack
  // Moves a box between the two runs, so the measured run also has to take in a changed position,
  // and that must not allocate either.
  engine.Find("Box")->GetTransform().SetPosition(Vector3(0, 0, 3));
  // Read after the move, so that only the second run of the queries lies between the two readings.
  const long before = allocations.load();
  queries();
  EXPECT_EQ(allocations.load(), before);
}

// A query handed NaN or infinity finds nothing and logs one error naming the query, the value
// and the fix; an unlimited ray length stays allowed.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
using Hits = std::span<RaycastHit>;
using Overlaps = std::span<Handle<Collider>>;

TEST_F(PhysicsQueryTest, QueriesRefuseValuesThatAreNotFinite) {
  // The box lies where most of the queries below would find it if the bad value were ignored, so a
  // result of 0 comes from the refusal and not from an empty scene.
  Box("Box", Vector3(0, 0, 5));
  std::array<RaycastHit, 2> hits;
  std::array<Handle<Collider>, 2> overlaps;
  struct Case {
    // The lambdas capture nothing and so convert to this plain function pointer. Each receives
    // both buffers and uses the one its query needs; raycasts that return bool are cast, so a miss
    // reads as 0.
    int (*query)(Hits, Overlaps);
    const char* error;
  };
  // The messages are compared in full, so they must name the query, the argument and the value as
  // printed. Only maxDistance has its own wording, because infinity is a legal length there and
  // NaN alone is refused.
  const Case cases[] = {
      {[](Hits h, Overlaps) {
         return int(Physics::Raycast(Vector3(kNaN, 0, 0), Vector3(0, 0, 1), h[0]));
       },
       "Physics.Raycast: origin (nan, 0, 0) is not finite; pass finite numbers (nothing was hit)"},
      {[](Hits h, Overlaps) {
         return int(Physics::Raycast(Vector3(0), Vector3(0, kInf, 1), h[0]));
       },
       "Physics.Raycast: direction (0, inf, 1) is not finite; pass finite numbers (nothing was "
       "hit)"},
      {[](Hits h, Overlaps) {
         return int(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), h[0], kNaN));
       },
       "Physics.Raycast: maxDistance is NaN; pass a length, or infinity for no limit (nothing was "
       "hit)"},
      {[](Hits h, Overlaps) { return Physics::RaycastNonAlloc(Vector3(0), Vector3(kNaN), h); },
       "Physics.RaycastNonAlloc: direction (nan, nan, nan) is not finite; pass finite numbers "
       "(nothing was hit)"},
      {[](Hits, Overlaps o) {
         return Physics::OverlapBoxNonAlloc(Vector3(0, 0, -kInf), Vector3(1), o);
       },
       "Physics.OverlapBoxNonAlloc: center (0, 0, -inf) is not finite; pass finite numbers "
       "(nothing was hit)"},
      {[](Hits, Overlaps o) {
         return Physics::OverlapBoxNonAlloc(Vector3(0, 0, 5), Vector3(kNaN), o);
       },
       "Physics.OverlapBoxNonAlloc: halfExtents (nan, nan, nan) is not finite; pass finite "
       "numbers (nothing was hit)"},
      {[](Hits, Overlaps o) {
         return Physics::OverlapBoxNonAlloc(Vector3(0, 0, 5), Vector3(1), o,
                                            Quaternion(kNaN, 0, 0, 0));
       },
       "Physics.OverlapBoxNonAlloc: orientation (nan, 0, 0, 0) is not finite; pass finite numbers "
       "(nothing was hit)"},
      {[](Hits, Overlaps o) { return Physics::OverlapSphereNonAlloc(Vector3(0, kNaN, 5), 1, o); },
       "Physics.OverlapSphereNonAlloc: position (0, nan, 5) is not finite; pass finite numbers "
       "(nothing was hit)"},
      {[](Hits, Overlaps o) { return Physics::OverlapSphereNonAlloc(Vector3(0, 0, 5), kInf, o); },
       "Physics.OverlapSphereNonAlloc: radius inf is not finite; pass finite numbers (nothing "
       "was hit)"},
  };
  std::vector<std::string> errors;
  const int sink = Log::AddSink([&](LogLevel, std::string_view t) { errors.emplace_back(t); });
  for (const Case& c : cases) {
    // Cleared for each case, so the single line expected below belongs to this query.
    errors.clear();
    EXPECT_EQ(c.query(hits, overlaps), 0) << c.error;
    ASSERT_EQ(errors.size(), 1u) << c.error;
    EXPECT_EQ(errors[0], c.error);
  }
  errors.clear();
  RaycastHit hit;
  // The same box is hit with an infinite length and nothing is logged, so the check for
  // maxDistance rejects NaN without rejecting the value that means no limit.
  EXPECT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit, kInf));
  // Removed before `errors` is destroyed, because the sink writes to it by reference.
  Log::RemoveSink(sink);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace rs
