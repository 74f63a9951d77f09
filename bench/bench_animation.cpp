// 65,536 user-interface animations running at once on as many image elements of one canvas:
// the cost of a frame of animating, per animation, beside the canvas update of the same moving
// elements, and the heap bytes a restart of an animation takes once the routine pool is warm.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/ui/animation/UIAnimation.h"
#include "framework/ui/animation/UIFadeAnimation.h"
#include "platform/core/Engine.h"
#include "platform/device/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/AllocationCounter.h"

namespace rs {
namespace {

constexpr int kAnimations = 65536;
constexpr int kPerParent = 256;
constexpr float kFrame = 1.0f / 60;

/// A canvas of 256 groups of 256 small images; every image runs a move, a scale or a spin (in
/// turn, a third each) that lasts far longer than the benchmark.
struct AnimatedWorld {
  AnimatedWorld() {
    Screen::SetSize(1080, 1920);
    GameObject& canvasObject = engine.CreateObject("Canvas");
    canvas = &canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<CanvasScaler>();
    RectTransform& root = canvas->GetRectTransform();
    for (int p = 0; p < kAnimations / kPerParent; ++p) {
      RectTransform& parent = Element("Group" + std::to_string(p), root);
      for (int i = 0; i < kPerParent; ++i) {
        RectTransform& cell = Element("Cell", parent);
        cell.SetSizeDelta(Vector2(4, 4));
        cell.SetAnchoredPosition(Vector2(i * 4, p * 7));
        GameObject& object = cell.GetGameObject();
        object.AddComponent<Image>();
        animations.push_back(AddAnimation(object, static_cast<int>(animations.size()) % 3));
      }
    }
    StartAll();
    canvas->UpdateCanvas();
  }

  static UIAnimation* AddAnimation(GameObject& object, int kind) {
    UIAnimation* animation = nullptr;
    if (kind == 0) {
      auto& move = object.AddComponent<UIMoveAnimation>();
      move.deltaPos = Vector2(40, 20);
      animation = &move;
    } else if (kind == 1) {
      auto& scale = object.AddComponent<UIScaleAnimation>();
      scale.deltaScale = Vector3(0.5f);
      animation = &scale;
    } else {
      auto& spin = object.AddComponent<UIRotateAnimation>();
      spin.rotateSpeed = 90;
      animation = &spin;
    }
    animation->animTime = 1e6f;
    return animation;
  }

  void StartAll() {
    for (UIAnimation* animation : animations) animation->StartAnimation();
  }

  RectTransform& Element(const std::string& name, RectTransform& parent) {
    return RectTransform::Require(engine.CreateObject(name, &parent));
  }

  Engine engine;
  Canvas* canvas = nullptr;
  std::vector<UIAnimation*> animations;
};

void PerAnimation(benchmark::State& state, const char* name) {
  state.counters[name] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kAnimations,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// One frame of the engine in which every animation takes its step.
void BM_RunningUIAnimationsFrame(benchmark::State& state) {
  AnimatedWorld world;
  for (int i = 0; i < 10; ++i) world.engine.Step(kFrame);
  for (auto _ : state) world.engine.Step(kFrame);
  const size_t allocations = test::CountAllocations([&] {
    for (int i = 0; i < 10; ++i) world.engine.Step(kFrame);
  });
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / 10;
  PerAnimation(state, "s_per_animation");
}
BENCHMARK(BM_RunningUIAnimationsFrame)->Unit(benchmark::kMillisecond);

/// The same frame followed by the canvas update of the moved, scaled and turned elements.
void BM_RunningUIAnimationsFrameWithCanvasUpdate(benchmark::State& state) {
  AnimatedWorld world;
  for (int i = 0; i < 10; ++i) {
    world.engine.Step(kFrame);
    world.canvas->UpdateCanvas();
  }
  for (auto _ : state) {
    world.engine.Step(kFrame);
    world.canvas->UpdateCanvas();
  }
  PerAnimation(state, "s_per_element");
}
BENCHMARK(BM_RunningUIAnimationsFrameWithCanvasUpdate)->Unit(benchmark::kMillisecond);

/// Restarting every animation, then the frame that runs them: the running routine is replaced
/// by a new one from the pool, and the frame drops the stopped ones from the scheduler's queue.
void BM_RestartUIAnimations(benchmark::State& state) {
  AnimatedWorld world;
  auto restartFrame = [&] {
    world.StartAll();
    world.engine.Step(kFrame);
  };
  restartFrame();  // warm-up: the pool and the queues hold a frame's worth
  restartFrame();
  for (auto _ : state) restartFrame();
  test::CountAllocations(restartFrame);
  state.counters["heap_bytes_per_start"] = static_cast<double>(test::allocatedBytes) / kAnimations;
  PerAnimation(state, "s_per_start_and_step");
}
BENCHMARK(BM_RestartUIAnimations)->Unit(benchmark::kMillisecond);

/// Restarting 1,024 delayed fades (with the frame of all the animations): a delay allocates
/// nothing either, its wait is a value in the routine's frame.
void BM_RestartDelayedFades(benchmark::State& state) {
  AnimatedWorld world;
  std::vector<UIFadeAnimation*> fades;
  for (int i = 0; i < 1024; ++i) {
    GameObject& object = world.animations[i]->GetGameObject();
    object.AddComponent<CanvasGroup>();
    auto& fade = object.AddComponent<UIFadeAnimation>();
    fade.animTime = 1;
    fade.delayTime = 0.5f;
    fades.push_back(&fade);
  }
  auto startAll = [&] {
    for (UIFadeAnimation* fade : fades) fade->StartAnimation();
    world.engine.Step(kFrame);
  };
  startAll();
  startAll();
  for (auto _ : state) startAll();
  test::CountAllocations(startAll);
  state.counters["heap_bytes_per_start"] = static_cast<double>(test::allocatedBytes) / 1024;
}
BENCHMARK(BM_RestartDelayedFades)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
