// The game as it runs: the default stage under autoplay (simulated seconds per wall second), a
// generated stress stage of 250, 1,000 and 4,000 enemies riding paths with 50 bullets in flight
// (time per frame), and heap allocations per frame without shots and per shot.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/AutoplayStage.h"
#include "bench/StressStage.h"
#include "framework/services/ObjectManager.h"
#include "game/StageBringUp.h"
#include "game/combat/Bullet.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/flow/AutoPlayer.h"
#include "game/flow/MainScene.h"
#include "game/units/UnitPath.h"
#include "game/units/UnitPathPoint.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/scene/SceneLoader.h"
#include "platform/video/VideoPlayer.h"
#include "tests/support/AllocationCounter.h"

namespace rs {
namespace {

constexpr float kDt = 1.0f / 60.0f;

void BM_DefaultStageAutoplay(benchmark::State& state) {
  bench::DefaultStage stage;
  // Past the first run's end, where the house-ad video first plays: start-up, pools, caches and
  // the video library's one-time load are behind it.
  for (int i = 0; i < 1000; ++i) stage.Frame();
  for (auto _ : state) stage.Frame();
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kDt, benchmark::Counter::kIsRate);
  state.counters["runs"] = stage.autoPlayer.FinishedRuns();
}
// Wall time: the main thread waits for the house-ad video's pictures, which its CPU time hides.
BENCHMARK(BM_DefaultStageAutoplay)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// Frame time against the number of enemies: the per-enemy time stays flat when a frame's cost
/// is linear in the work.
void BM_StressStageFrame(benchmark::State& state) {
  const int enemyCount = static_cast<int>(state.range(0));
  bench::StressStage stage(enemyCount);
  for (auto _ : state) stage.engine.Step(kDt);
  state.SetComplexityN(enemyCount);
  state.counters["per_enemy"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * enemyCount,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(test::CountAllocations([&] {
                                                             for (int i = 0; i < 60; ++i)
                                                               stage.engine.Step(kDt);
                                                           }) /
                                                           60.0);
}
BENCHMARK(BM_StressStageFrame)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

/// Frames of the default stage's run with no press: the player rides and enemies attack.
void BM_DefaultStageAllocationsPerFrame(benchmark::State& state) {
  bench::DefaultStage stage;
  // Start one run by hand and let it ride: presses only reach the title.
  for (int i = 0; i < 3; ++i) stage.engine.Step(kDt);
  InputState::BeginFrame();
  InputState::PointerDown({540, 1800});
  stage.engine.Step(kDt);
  InputState::BeginFrame();
  InputState::PointerUp({540, 1800});
  stage.engine.Step(kDt);
  // The first seconds of a run make what later frames reuse (animator parameters, routine
  // frames, cached waits, queue capacity); counted apart from the steady state.
  const size_t warmUp = test::CountAllocations([&] {
    for (int i = 0; i < 600; ++i) stage.engine.Step(kDt);
  });
  size_t total = 0;
  for (auto _ : state)
    total += test::CountAllocations([&] {
      InputState::BeginFrame();
      stage.engine.Step(kDt);
    });
  state.counters["allocs_per_frame"] =
      static_cast<double>(total) / static_cast<double>(state.iterations());
  state.counters["allocs_first_10s"] = static_cast<double>(warmUp);
}
BENCHMARK(BM_DefaultStageAllocationsPerFrame);

/// Allocations of one shot through its whole life: the frame of the press, the bullet's flight
/// and hit, its destruction and the impact effect's return to the pool.
void BM_DefaultStageAllocationsPerShot(benchmark::State& state) {
  bench::DefaultStage stage;
  for (int i = 0; i < 3; ++i) stage.engine.Step(kDt);
  Player& player = *MainScene::GetWorld()->GetPlayer();
  const Vector3 wall(-2, 1.5f, 15.0f);  // the face of the first brick wall
  for (int i = 0; i < 4; ++i) {         // the pool's first copies
    player.Shoot(wall);
    for (int f = 0; f < 200; ++f) stage.engine.Step(kDt);
  }
  size_t total = 0;
  // The game thread's alone: a video decoder's thread may allocate meanwhile.
  for (auto _ : state)
    total += test::CountThreadAllocations([&] {
      player.Shoot(wall);
      for (int f = 0; f < 200; ++f) stage.engine.Step(kDt);
    });
  state.counters["allocs_per_shot"] =
      static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DefaultStageAllocationsPerShot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
