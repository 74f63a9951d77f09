// Routine resumes against Lua coroutines, per-frame component calls, units riding paths, and
// heap allocations in a steady-state frame.
#include <benchmark/benchmark.h>
#include <lua5.4/lauxlib.h>
#include <lua5.4/lua.h>
#include <lua5.4/lualib.h>

#include <coroutine>
#include <memory>
#include <vector>

#include "framework/services/BehaviourExtensions.h"
#include "game/units/Unit.h"
#include "game/units/UnitPath.h"
#include "platform/core/Engine.h"
#include "tests/support/AllocationCounter.h"

namespace rs {
namespace {

// Shared by the three coroutine benchmarks, so their times per frame can be compared directly.
constexpr int kRoutines = 100000;

// An empty component, there only to start routines on.
struct Host : Component {};

// Never finishes, so the number of live routines stays the same for the whole run.
Routine WaitForever() {
  while (true) co_yield nullptr;
}

void BM_RoutineResume(benchmark::State& state) {
  Engine engine;
  auto& host = engine.CreateObject("Host").AddComponent<Host>();
  for (int i = 0; i < kRoutines; ++i) host.StartCoroutine(WaitForever());
  // One iteration is a whole engine frame, so the figure per resume also carries the rest of the
  // frame's work, spread over all routines.
  for (auto _ : state) engine.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * kRoutines);
  // An inverted rate is elapsed time divided by the count: a frame of 5 ms over 100,000 routines
  // shows as 50 ns.
  state.counters["ns_per_resume"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRoutines,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMillisecond);

// The floor: the same number of bare C++20 coroutines, each resumed once a frame from a plain
// array of handles, with no scheduler, waits or hosts.
struct BareTask {
  struct promise_type {
    BareTask get_return_object() {
      return {std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    // The body does not run at creation; the first timed pass takes each coroutine to its first
    // co_yield, and later passes go once round the loop.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(std::nullptr_t) noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  // A plain handle with no destructor behind it: dropping a BareTask leaves its coroutine alive,
  // and whoever holds the handle has to destroy it.
  std::coroutine_handle<promise_type> handle;
};

BareTask BareWaitForever() {
  while (true) co_yield nullptr;
}

void BM_BareCoroutineResume(benchmark::State& state) {
  std::vector<std::coroutine_handle<BareTask::promise_type>> handles;
  handles.reserve(kRoutines);
  for (int i = 0; i < kRoutines; ++i) handles.push_back(BareWaitForever().handle);
  for (auto _ : state)
    for (auto handle : handles) handle.resume();
  // Each coroutine is suspended at its co_yield here, which is what makes destroying it valid.
  for (auto handle : handles) handle.destroy();
  state.SetItemsProcessed(state.iterations() * kRoutines);
  state.counters["ns_per_resume"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRoutines,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareCoroutineResume)->Unit(benchmark::kMillisecond);

// The same workload as Lua 5.4 coroutines, each yielding once per frame, resumed from C.
void BM_LuaCoroutineResume(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaL_dostring(L, "function waitForever() while true do coroutine.yield() end end");
  std::vector<lua_State*> threads;
  lua_newtable(L);  // keeps the threads reachable
  for (int i = 0; i < kRoutines; ++i) {
    lua_State* t = lua_newthread(L);
    // Pops the new thread off L's stack into the table, at i + 1 because Lua arrays start at 1.
    // The stack stays at one entry however many threads are made.
    lua_rawseti(L, -2, i + 1);
    lua_getglobal(t, "waitForever");
    int results = 0;
    // The first resume calls the function and stops at its first yield, so the timed resumes all
    // continue from inside the loop.
    lua_resume(t, L, 0, &results);
    threads.push_back(t);
  }
  for (auto _ : state) {
    for (lua_State* t : threads) {
      int results = 0;
      // The yield passes no values, so nothing has to be popped from the thread between resumes.
      lua_resume(t, L, 0, &results);
    }
  }
  state.SetItemsProcessed(state.iterations() * kRoutines);
  state.counters["ns_per_resume"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRoutines,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Frees the threads as well; the pointers in the vector are dead after this.
  lua_close(L);
}
BENCHMARK(BM_LuaCoroutineResume)->Unit(benchmark::kMillisecond);

struct Stepper : Component {
  float value = 0;
  // Does next to nothing, so the figure is mostly the cost of reaching the component.
  void Update() override { value += 1; }
};

void BM_ComponentUpdate(benchmark::State& state) {
  constexpr int kComponents = 10000;
  Engine engine;
  for (int i = 0; i < kComponents; ++i) engine.CreateObject("C").AddComponent<Stepper>();
  // An untimed frame first, so work done only in a component's first frame stays out of the
  // figure.
  engine.Step(1.0f / 60);
  for (auto _ : state) engine.Step(1.0f / 60);
  state.counters["ns_per_call"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentUpdate)->Unit(benchmark::kMicrosecond);

/// Builds `count` units, each on its own looping two-point path of a long segment.
std::vector<Unit*> MakeRiders(Engine& engine, int count) {
  std::vector<Unit*> units;
  for (int i = 0; i < count; ++i) {
    // The points and the UnitPath are put together while the tree is detached, so the path enters
    // the scene complete.
    auto tree = engine.CreateDetached("Path");
    GameObject& path = *tree;
    for (int p = 0; p < 2; ++p) {
      GameObject& point = engine.AddToScene(engine.CreateDetached("P"), &path.GetTransform());
      // Rider i gets a line from (0, 0, i) to (1000, 0, i), so the paths run side by side, one
      // unit apart.
      point.GetTransform().SetLocalPosition({float(p) * 1000.0f, 0, float(i)});
      point.AddComponent<UnitPathPoint>();
    }
    auto& unitPath = path.AddComponent<UnitPath>();
    engine.AddToScene(std::move(tree));
    auto& unit = engine.CreateObject("Unit").AddComponent<Unit>();
    unit.SetPath(unitPath);
    // The pointers do not own the units, so they must not be used after the engine is gone.
    units.push_back(&unit);
  }
  return units;
}

void BM_UnitsRidingPaths(benchmark::State& state) {
  constexpr int kUnits = 10000;
  Engine engine;
  auto units = MakeRiders(engine, kUnits);
  for (Unit* u : units) u->Play();
  engine.Step(1.0f / 60);
  for (auto _ : state) engine.Step(1.0f / 60);
  state.counters["ns_per_unit_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kUnits,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnitsRidingPaths)->Unit(benchmark::kMillisecond);

// A frame in which routines run, wait, end and start again (delayed calls, path restarts).
void BM_SteadyFrameAllocations(benchmark::State& state) {
  Engine engine;
  auto units = MakeRiders(engine, 100);
  auto& host = engine.CreateObject("Host").AddComponent<Host>();
  for (Unit* u : units) u->Play();
  // Warm-up and measurement share this one function, so the counted frames do the same work as
  // those before them.
  auto frame = [&] {
    // The delay is shorter than a frame of about 0.0167 s, so calls can finish as fast as new ones
    // start and do not pile up.
    BehaviourExtensions::DelayExecute(host, 0.01f, [] {});
    // Restarts one unit per frame in turn, so with 100 units each comes round every 100 frames.
    units[engine.Time().FrameCount() % units.size()]->Play();
    engine.Step(1.0f / 60);
  };
  // 120 frames are more than one full round of the 100 units, so each has been restarted before
  // counting starts.
  for (int i = 0; i < 120; ++i) frame();  // warm the pools
  size_t total = 0;
  // The counting runs inside the timed loop, so the result to read is the counter below, not the
  // time.
  for (auto _ : state) total += test::CountAllocations(frame);
  state.counters["allocs_per_frame"] =
      static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameAllocations);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
