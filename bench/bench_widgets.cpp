// The framework's small widgets and layout helpers on their hot paths: an underlined label
// rebuilt every frame (its mesh and the underline's quad), the grid column positioner over 100
// cells, and the virtual joystick's frame, each with its heap allocations per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/GridCellPositioner.h"
#include "framework/ui/JoystickInputManager.h"
#include "framework/ui/Underline.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/input/InputState.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/AllocationCounter.h"

namespace rs {
namespace {

// Divides a total counted over `frames` frames into a per-frame mean, so 250 allocations over 100
// frames show as 2.5. `frames` must match the loop count inside the counted lambda.
void ReportAllocations(benchmark::State& state, size_t allocations, int frames) {
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}

/// An engine with one canvas on a 1080x1920 screen.
struct CanvasWorld {
  // The members are initialised before this body runs, so the engine and its scope already exist
  // when the canvas object is created.
  CanvasWorld() {
    Screen::SetSize(1080, 1920);
    canvas = &engine.CreateObject("Canvas").AddComponent<Canvas>();
  }
  RectTransform& Element(const std::string& name, Transform& parent, Vector2 size) {
    RectTransform& rect = RectTransform::Require(engine.CreateObject(name, &parent));
    rect.SetSizeDelta(size);
    return rect;
  }
  Engine engine;
  // Declared after `engine`, so it is constructed after it and destroyed before it; swapping the
  // two would bind the scope to an engine not yet constructed.
  Engine::Scope scope{engine};
  Canvas* canvas = nullptr;
};

void BM_UnderlinedLabelRebuild(benchmark::State& state) {
  CanvasWorld world;
  RectTransform& rect = world.Element("Label", world.canvas->GetRectTransform(), {900, 80});
  Text& label = rect.GetGameObject().AddComponent<Text>();
  label.SetFont(Font::System("DejaVuSans"));
  label.SetFontSize(40);
  rect.GetGameObject().AddComponent<Underline>();
  int n = 0;
  auto frame = [&] {
    // The counter alternates the text: 1 gives "1234", 2 gives "5678". No call repeats the
    // previous string, and both have 19 characters, so the frames stay comparable.
    label.SetText(++n % 2 ? "Privacy policy 1234" : "Privacy policy 5678");
    benchmark::DoNotOptimize(label.GetMesh().CurrentVertCount());
  };
  // Untimed warm-up, which keeps first-use costs out of the measurement.
  for (int i = 0; i < 4; ++i) frame();
  for (auto _ : state) frame();
  // Allocations are counted over 100 further frames after the timed loop, so the counting adds
  // nothing to the measured time.
  ReportAllocations(state, test::CountAllocations([&] {
                      for (int i = 0; i < 100; ++i) frame();
                    }),
                    100);
  state.counters["vertices"] = label.GetMesh().CurrentVertCount();
}
BENCHMARK(BM_UnderlinedLabelRebuild)->Unit(benchmark::kMicrosecond);

void BM_GridCellPositioner100Cells(benchmark::State& state) {
  CanvasWorld world;
  RectTransform& own = world.Element("Grid", world.canvas->GetRectTransform(), {1000, 1800});
  GridLayoutGroup& grid = own.GetGameObject().AddComponent<GridLayoutGroup>();
  grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(4);
  // With four columns, 100 cells make 25 full rows.
  for (int i = 0; i < 100; ++i) world.Element("Cell", own, {100, 100});
  GridCellPositioner& positioner = own.GetGameObject().AddComponent<GridCellPositioner>();
  positioner.additionalHeight = {0, 40, 80, 40};
  // The grid is laid out once, outside the timed loop, which then measures the positioner's
  // `LateUpdate` alone.
  grid.ApplyLayout();
  positioner.LateUpdate();
  for (auto _ : state) positioner.LateUpdate();
  ReportAllocations(state, test::CountAllocations([&] {
                      for (int i = 0; i < 100; ++i) positioner.LateUpdate();
                    }),
                    100);
}
BENCHMARK(BM_GridCellPositioner100Cells)->Unit(benchmark::kMicrosecond);

void BM_JoystickDragFrame(benchmark::State& state) {
  InputState::Reset();
  CanvasWorld world;
  world.engine.CreateObject("Joystick").AddComponent<JoystickInputManager>();
  InputState::BeginFrame();
  // The press gets a step of its own before any movement, and no release follows, so each later
  // frame continues the same drag.
  InputState::PointerDown({500, 500});
  world.engine.Step(1.0f / 60);
  int n = 0;
  auto frame = [&] {
    InputState::BeginFrame();
    // x runs from 501 to 799, drops to 500 when `n` reaches 300 and climbs again, so the pointer
    // moves in every frame.
    InputState::PointerMove({500.0f + static_cast<float>(++n % 300), 500});
    world.engine.Step(1.0f / 60);
    benchmark::DoNotOptimize(JoystickInputManager::Force());
  };
  for (int i = 0; i < 4; ++i) frame();
  for (auto _ : state) frame();
  ReportAllocations(state, test::CountAllocations([&] {
                      for (int i = 0; i < 100; ++i) frame();
                    }),
                    100);
  // Input state is static and outlives `world`, so the held pointer is cleared here.
  InputState::Reset();
}
BENCHMARK(BM_JoystickDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
