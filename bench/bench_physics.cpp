// Physics queries through our layer (every layer, like Bullet's) (Physics::Raycast,
// RaycastNonAlloc, OverlapSphereNonAlloc, OverlapBoxNonAlloc) side by side with Bullet's own
// rayTest and its broadphase's bounds query with a yes/no shape test on the same Bullet world: on
// the default stage and on a generated town of 1,100 colliders.
#include <benchmark/benchmark.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/StageBringUp.h"
#include "platform/core/Engine.h"
#include "platform/input/Camera.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/BulletWorld.h"
#include "tests/support/AllocationCounter.h"

namespace rs {
namespace {

// Town normalizes its directions, and the Bullet benchmarks multiply them by 1000 to get an end
// point, so a probe's direction has to have length one for the ray to span 1,000 units.
struct Probe {
  Vector3 origin;
  Vector3 direction;
};

// A world of colliders and the rays and query points to run against it.
struct Fixture {
  // Owns the world the queries run in. The benchmarks reach that world through
  // PhysicsWorld::Current(), not through this pointer, so the fixture has to stay alive until the
  // last query and the label are done.
  std::unique_ptr<Engine> engine;
  // The benchmarks walk both lists with an index taken modulo the size, so a list that is queried
  // needs at least one entry.
  std::vector<Probe> rays;
  std::vector<Vector3> points;
};

btVector3 Bt(Vector3 v) { return btVector3(v.x, v.y, v.z); }

// Taps: rays from the main camera through a grid of screen points.
void AddCameraRays(Fixture& f) {
  Camera* camera = Camera::Main();
  // Without a main camera the ray list stays as it was.
  if (!camera) return;
  // Starting at 1 keeps the grid off the screen's edges: 15 rows of 8 points, 120 rays in all, as
  // many as Town makes.
  for (int y = 1; y < 16; ++y)
    for (int x = 1; x < 9; ++x) {
      // On a 1080 by 1920 screen the points are 120 pixels apart both ways, from (120, 120) to
      // (960, 1800).
      const Ray ray = camera->ScreenPointToRay(Vector2(x * 1080.0f / 9, y * 1920.0f / 16));
      f.rays.push_back({ray.origin, ray.direction});
    }
}

// One engine runs at a time, so each benchmark builds its own world and drops it at the end.
Fixture DefaultStage() {
  Fixture made;
  {
    RegisterStageComponents();
    made.engine = std::make_unique<Engine>();
    LoadStage(*made.engine, StageScene::Default(std::filesystem::path(RS_SOURCE_DIR) / "assets"));
    // Rays and points are taken after three frames, so they match the stage as it stands after
    // 0.05 s of play rather than as it was loaded.
    for (int i = 0; i < 3; ++i) made.engine->Step(1 / 60.0f);
    AddCameraRays(made);
    // Query points where detectors look: around every collider's object.
    std::vector<Collider*> colliders;
    for (auto& root : made.engine->Roots()) root->GetComponentsInChildren(colliders);
    // One point per collider, not per object: an object with two colliders is queried twice as
    // often. The point is the object's position, which need not be the middle of the collider's
    // shape.
    for (Collider* c : colliders) made.points.push_back(c->GetTransform().Position());
  }
  // Bullet's own queries see the colliders only once their moves have been passed on.
  Physics::SyncTransforms();
  return made;
}

Fixture Town() {
  Fixture made;
  {
    made.engine = std::make_unique<Engine>();
    // The fixed seed gives our benchmark and its Bullet counterpart the same town and the same
    // rays. The draws form one sequence, so adding or moving one changes everything generated
    // after it.
    Random::InitState(7);
    for (int i = 0; i < 1000; ++i) {
      GameObject& go = made.engine->CreateObject("Block");
      // 40 blocks across and 25 deep, 5 units apart; the integer division picks the row. Block 85
      // lands at x = 25, z = 10, and the last, 999, at x = 195, z = 120.
      go.GetTransform().SetPosition(Vector3((i % 40) * 5.0f, 0, (i / 40) * 5.0f));
      go.GetTransform().SetRotation(Euler(0, Random::Range(0.0f, 90.0f), 0));
      // A block 4 by 4 on the ground, turned by 45 degrees, spans about 5.7 units against a
      // spacing of 5, so neighbours may overlap.
      go.AddComponent<BoxCollider>().SetSize(
          Vector3(Random::Range(1.0f, 4.0f), Random::Range(1.0f, 8.0f), Random::Range(1.0f, 4.0f)));
    }
    for (int i = 0; i < 100; ++i) {
      GameObject& go = made.engine->CreateObject("Enemy");
      go.GetTransform().SetPosition(
          Vector3(Random::Range(0.0f, 200.0f), 1, Random::Range(0.0f, 125.0f)));
      go.AddComponent<CapsuleCollider>();
      made.points.push_back(go.GetTransform().Position());
    }
    for (int i = 0; i < 120; ++i) {
      // Rays start in front of the first row (z = 0) and aim behind the last (z = 120), so each
      // line crosses the town's whole depth. The longest is under 240 units, well inside the 1,000
      // that the Bullet benchmarks cast.
      const Vector3 origin(Random::Range(0.0f, 200.0f), 1.5f, -5);
      const Vector3 target(Random::Range(0.0f, 200.0f), Random::Range(0.0f, 4.0f), 125);
      made.rays.push_back({origin, Normalized(target - origin)});
    }
  }
  // Town never steps the engine, so the positions set above still have to be passed on here.
  Physics::SyncTransforms();
  return made;
}

// The library may call a benchmark function several times while it looks for an iteration count,
// and each call builds its fixture anew. That happens before the state loop, so it is not timed.
Fixture Pick(const benchmark::State& state) {
  return state.range(0) == 0 ? DefaultStage() : Town();
}

// Counts the colliders of the current world, so call it while the fixture still exists.
void SetLabel(benchmark::State& state) {
  state.SetLabel(std::string(state.range(0) == 0 ? "default stage, " : "town, ") +
                 std::to_string(PhysicsWorld::Current()->ColliderCount()) + " colliders");
}

void BM_OurRaycast(benchmark::State& state) {
  Fixture f = Pick(state);
  size_t i = 0;
  int hits = 0;
  RaycastHit hit;
  for (auto _ : state) {
    const Probe& p = f.rays[i++ % f.rays.size()];
    // All layers are passed to match the Bullet side, which opens its filter completely.
    hits += Physics::Raycast(p.origin, p.direction, hit, Physics::kInfinity, Physics::AllLayers());
  }
  benchmark::DoNotOptimize(hits);
  const Probe& p = f.rays[0];
  // Counted on one extra call after the loop, so the counting adds nothing to the measured time.
  state.counters["allocs"] = static_cast<double>(
      test::CountAllocations([&] { Physics::Raycast(p.origin, p.direction, hit); }));
  // The share of rays that hit something: 90 hits in 120 iterations show as 75. A clear gap
  // between this and the Bullet figure means the two sides are not doing the same work.
  state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
  SetLabel(state);
}

void BM_BulletRayTest(benchmark::State& state) {
  Fixture f = Pick(state);
  btDiscreteDynamicsWorld& world = PhysicsWorld::Current()->Backend().Dynamics();
  size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const Probe& p = f.rays[i++ % f.rays.size()];
    const btVector3 from = Bt(p.origin);
    // rayTest takes two end points, so the ray needs a finite length here.
    const btVector3 to = Bt(p.origin + p.direction * 1000.0f);
    // A new callback for each ray, because it remembers the closest hit fraction so far; a reused
    // one would discard hits farther along than an earlier ray's.
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    // Sets every group bit, so a collider whose mask leaves out Bullet's default group is still
    // tested.
    callback.m_collisionFilterGroup = -1;
    world.rayTest(from, to, callback);
    hits += callback.hasHit();
  }
  benchmark::DoNotOptimize(hits);
  state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
  SetLabel(state);
}

void BM_OurRaycastNonAlloc(benchmark::State& state) {
  Fixture f = Pick(state);
  std::array<RaycastHit, 5> buffer;
  size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const Probe& p = f.rays[i++ % f.rays.size()];
    hits += Physics::RaycastNonAlloc(p.origin, p.direction, buffer, Physics::kInfinity,
                                     Physics::AllLayers());
  }
  benchmark::DoNotOptimize(hits);
  SetLabel(state);
}

void BM_BulletRayTestAllHits(benchmark::State& state) {
  Fixture f = Pick(state);
  btDiscreteDynamicsWorld& world = PhysicsWorld::Current()->Backend().Dynamics();
  size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const Probe& p = f.rays[i++ % f.rays.size()];
    const btVector3 from = Bt(p.origin);
    const btVector3 to = Bt(p.origin + p.direction * 1000.0f);
    // This callback collects every hit in arrays that grow as needed, while our query fills a
    // fixed buffer of five, so the growth is part of this figure.
    btCollisionWorld::AllHitsRayResultCallback callback(from, to);
    callback.m_collisionFilterGroup = -1;
    world.rayTest(from, to, callback);
    hits += callback.m_collisionObjects.size();
  }
  benchmark::DoNotOptimize(hits);
  SetLabel(state);
}

void BM_OurOverlapSphere(benchmark::State& state) {
  Fixture f = Pick(state);
  std::array<Handle<Collider>, 5> buffer;
  size_t i = 0;
  int found = 0;
  for (auto _ : state)
    found += Physics::OverlapSphereNonAlloc(f.points[i++ % f.points.size()], 1.0f, buffer);
  benchmark::DoNotOptimize(found);
  // Average number of colliders per query, to be compared with the same counter on the Bullet
  // side.
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  state.counters["allocs"] = static_cast<double>(
      test::CountAllocations([&] { Physics::OverlapSphereNonAlloc(f.points[0], 1.0f, buffer); }));
  SetLabel(state);
}

void BM_OurOverlapBox(benchmark::State& state) {
  Fixture f = Pick(state);
  std::array<Handle<Collider>, 5> buffer;
  const Quaternion turn = Euler(0, 30, 0);
  size_t i = 0;
  int found = 0;
  for (auto _ : state)
    found += Physics::OverlapBoxNonAlloc(f.points[i++ % f.points.size()], Vector3(0.5f, 1, 0.5f),
                                         buffer, turn);
  benchmark::DoNotOptimize(found);
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  SetLabel(state);
}

// Bullet's way to the same answer: its broadphase's bounds query, then for each collider found a
// yes/no test of the two convex shapes (GJK on the shapes without their margins, then the
// distance against the margins), up to as many colliders as our buffer holds.
struct OverlapTester : btBroadphaseAabbCallback {
  // Not owned. The probe, its pose and the capacity have to be set before the tester goes to the
  // broadphase.
  const btConvexShape* probe = nullptr;
  btTransform probePose;
  int found = 0;
  int capacity = 0;
  bool process(const btBroadphaseProxy* proxy) override {
    // Checked on entry, so the count stays at the capacity even if the broadphase goes on calling
    // after a false.
    if (found == capacity) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // The cast is unchecked: it holds only for colliders with a convex shape.
    const auto* shape = static_cast<const btConvexShape*>(object->getCollisionShape());
    if (ShapesOverlap(*shape, object->getWorldTransform())) ++found;
    return true;
  }
  bool ShapesOverlap(const btConvexShape& shape, const btTransform& pose) const {
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = pose.getOrigin() - probePose.getOrigin();
    // True means the shapes without margins are apart. A sphere of radius 1 is then a point with
    // margin 1; a box with margin 0.04 whose face is 0.9 away has its inner face at 0.94, and 0.94
    // <= 1.04 counts as an overlap.
    if (btGjkEpaSolver2::Distance(probe, probePose, &shape, pose, guess, result))
      return result.distance <= probe->getMargin() + shape.getMargin();
    // Distance also returns false when GJK fails, so only the penetrating status counts as an
    // overlap.
    return result.status == btGjkEpaSolver2::sResults::Penetrating;
  }
};

template <class Shape>
void BulletOverlap(benchmark::State& state, Shape& shape, Quaternion turn) {
  Fixture f = Pick(state);
  btBroadphaseInterface& broadphase = PhysicsWorld::Current()->Backend().Broadphase();
  OverlapTester tester;
  tester.probe = &shape;
  tester.capacity = 5;  // the buffer our queries fill
  size_t i = 0;
  int found = 0;
  for (auto _ : state) {
    tester.probePose = btTransform(btQuaternion(turn.x, turn.y, turn.z, turn.w),
                                   Bt(f.points[i++ % f.points.size()]));
    btVector3 min, max;
    shape.getAabb(tester.probePose, min, max);
    // Without this reset the tester would stay full after five finds and turn down every later
    // collider.
    tester.found = 0;
    broadphase.aabbTest(min, max, tester);
    found += tester.found;
  }
  benchmark::DoNotOptimize(found);
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  SetLabel(state);
}

void BM_BulletOverlapSphere(benchmark::State& state) {
  btSphereShape sphere(1.0f);
  BulletOverlap(state, sphere, IdentityQuaternion());
}

void BM_BulletOverlapBox(benchmark::State& state) {
  // Bullet takes half extents, so this box is 1 by 2 by 1, with the same numbers and the same 30
  // degree turn as BM_OurOverlapBox.
  btBoxShape box(btVector3(0.5f, 1, 0.5f));
  BulletOverlap(state, box, Euler(0, 30, 0));
}

// Argument 0: the default stage; 1: the generated town.
BENCHMARK(BM_OurRaycast)->Arg(0)->Arg(1);
BENCHMARK(BM_BulletRayTest)->Arg(0)->Arg(1);
BENCHMARK(BM_OurRaycastNonAlloc)->Arg(0)->Arg(1);
BENCHMARK(BM_BulletRayTestAllHits)->Arg(0)->Arg(1);
BENCHMARK(BM_OurOverlapSphere)->Arg(0)->Arg(1);
BENCHMARK(BM_BulletOverlapSphere)->Arg(0)->Arg(1);
BENCHMARK(BM_OurOverlapBox)->Arg(0)->Arg(1);
BENCHMARK(BM_BulletOverlapBox)->Arg(0)->Arg(1);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
