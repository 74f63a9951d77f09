// Two of the benchmarks of bench/ in a program of its own that needs no benchmark library, so the
// native build and the browser build (run in node) time the same code the same way and their
// figures stand side by side: 100,000 routines waiting one frame, resumed (bench_routines'
// BM_RoutineResume), and a frame of the generated stress stage at 250 and 1,000 enemies
// (bench_game's BM_StressStageFrame).
//
// Each case runs batches of steps until a batch takes at least a tenth of a second, then five
// such batches; it prints the fastest and the median batch, per step, one line each:
//   routine_resume_ns min 2.41 median 2.49
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/StressStage.h"
#include "framework/services/BehaviourExtensions.h"
#include "platform/core/Engine.h"

namespace rs {
namespace {

using Clock = std::chrono::steady_clock;

/// Seconds per call of `step`: the fastest and the median of five timed batches.
struct Timing {
  double fastest, median;
};

Timing Time(const std::function<void()>& step) {
  auto batch = [&](long count) {
    const auto start = Clock::now();
    for (long i = 0; i < count; ++i) step();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  long count = 1;
  while (batch(count) < 0.1) count *= 2;
  std::vector<double> perStep;
  for (int i = 0; i < 5; ++i) perStep.push_back(batch(count) / static_cast<double>(count));
  std::sort(perStep.begin(), perStep.end());
  return {perStep.front(), perStep[perStep.size() / 2]};
}

void Report(const char* name, double scale, Timing timing) {
  std::printf("%s min %.3g median %.3g\n", name, timing.fastest * scale, timing.median * scale);
  std::fflush(stdout);
}

struct RoutineHost : Component {};

Routine WaitForever() {
  while (true) co_yield nullptr;
}

constexpr int kRoutines = 100000;

void RoutineResume() {
  Engine engine;
  auto& host = engine.CreateObject("Host").AddComponent<RoutineHost>();
  for (int i = 0; i < kRoutines; ++i) host.StartCoroutine(WaitForever());
  Report("routine_resume_ns", 1e9 / kRoutines, Time([&] { engine.Step(1.0f / 60); }));
}

void StressStageFrame(int enemies, const char* name) {
  bench::StressStage stage(enemies);
  Report(name, 1e6, Time([&] { stage.engine.Step(bench::kStressDt); }));
}

}  // namespace
}  // namespace rs

int main() {
  rs::RoutineResume();
  rs::StressStageFrame(250, "stress_stage_250_frame_us");
  rs::StressStageFrame(1000, "stress_stage_1000_frame_us");
  return 0;
}
