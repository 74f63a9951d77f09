// The user interface on a canvas of 2,000 elements: the per-frame canvas update (layout, layout
// groups, drawing list, meshes), a screen resize that re-lays out everything, animated elements,
// a label whose text changes every frame, the event system's raycast and a tap on a button, each
// with its heap allocations per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/device/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "tests/support/AllocationCounter.h"

namespace rs {
namespace {

// Builds one crowded screen and times single operations on it: an update with nothing changed,
// updates after a resize, movement or new text, a raycast and a tap. A benchmark builds its own
// UiWorld, then times its operation in the state loop. The operation is afterwards repeated a
// fixed number of times under the allocation counter, so the counting stays out of the timed part.
// The screen size is state shared by all of them, which is why building a world sets it first.
constexpr int kRows = 100;
constexpr int kCellsPerRow = 18;  // with the row and a label: 20 elements a row, 2,000 in all

/// A screen of 100 stretched rows, each a grid of 18 image cells (some shadowed, some buttons)
/// and one text label, below a group, in one scaled canvas.
struct UiWorld {
  UiWorld() {
    Screen::SetSize(1080, 1920);
    GameObject& canvasObject = engine.CreateObject("Canvas");
    canvas = &canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<CanvasScaler>();
    canvasObject.AddComponent<CanvasGroup>().SetAlpha(0.9f);
    RectTransform& root = canvas->GetRectTransform();
    font = Font::System("DejaVuSans");
    for (int r = 0; r < kRows; ++r) {
      RectTransform& row = Element("Row" + std::to_string(r), root);
      // Rows fill the canvas from the top down: row 0 spans anchors 0.99 to 1, row 99 spans 0 to
      // 0.01.
      row.SetAnchorMin(Vector2(0, 1 - (r + 1) / static_cast<float>(kRows)));
      row.SetAnchorMax(Vector2(1, 1 - r / static_cast<float>(kRows)));
      // The size is relative to the anchored band. At a canvas scale of 1 a row is 1920 / 100 - 2
      // = 17.2 high, enough for the 16-high cells, and 1060 wide, enough for 18 cells and 17 gaps
      // (968).
      row.SetSizeDelta(Vector2(-20, -2));
      GridLayoutGroup& grid = row.GetGameObject().AddComponent<GridLayoutGroup>();
      grid.SetCellSize(Vector2(50, 16));
      grid.SetSpacing(Vector2(4, 0));
      for (int c = 0; c < kCellsPerRow; ++c) {
        RectTransform& cell = Element("Cell", row);
        Image& image = cell.GetGameObject().AddComponent<Image>();
        image.SetColor(Color{c / 18.0f, 0.5f, 1 - c / 18.0f, 1});
        // Columns 0, 6 and 12 get a shadow and columns 0 and 9 a button: 300 shadows and 200
        // buttons in all.
        if (c % 6 == 0) cell.GetGameObject().AddComponent<Shadow>();
        if (c % 9 == 0) buttons.push_back(&cell.GetGameObject().AddComponent<Button>());
        // The first ten cells of every tenth row, 100 in all.
        if (r % 10 == 0 && c < 10) moving.push_back(&cell);
      }
      RectTransform& labelRect = Element("Label", row);
      labelRect.SetAnchorMin(Vector2(0.8f, 0));
      labelRect.SetAnchorMax(Vector2(1, 1));
      labelRect.SetSizeDelta(Vector2(0, 0));
      Text& label = labelRect.GetGameObject().AddComponent<Text>();
      label.SetFont(font);
      label.SetFontSize(14);
      label.SetText("Row " + std::to_string(r));
      labels.push_back(&label);
    }
    // The first update does the initial build here, outside any timed loop.
    canvas->UpdateCanvas();
  }

  RectTransform& Element(const std::string& name, RectTransform& parent) {
    return RectTransform::Require(engine.CreateObject(name, &parent));
  }

  // Declared first and so destroyed last: the raw pointers below refer to components created
  // through this engine and are of no use after it.
  Engine engine;
  Canvas* canvas = nullptr;
  std::shared_ptr<Font> font;
  std::vector<Button*> buttons;
  std::vector<RectTransform*> moving;
  std::vector<Text*> labels;
};

// Averages a count over its frames; `frames` must equal the number of repeats inside the counted
// lambda, and must not be zero.
void ReportAllocations(benchmark::State& state, size_t allocations, size_t frames) {
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_CanvasUpdateSteadyFrame(benchmark::State& state) {
  UiWorld world;
  for (auto _ : state) world.canvas->UpdateCanvas();
  const size_t allocations = test::CountAllocations([&] {
    for (int i = 0; i < 100; ++i) world.canvas->UpdateCanvas();
  });
  ReportAllocations(state, allocations, 100);
  state.counters["graphics"] = static_cast<double>(world.canvas->Graphics().size());
}
BENCHMARK(BM_CanvasUpdateSteadyFrame)->Unit(benchmark::kMicrosecond);

void BM_CanvasUpdateAfterScreenResize(benchmark::State& state) {
  UiWorld world;
  bool tall = false;
  auto frame = [&] {
    // Flipping on each call makes every frame a real change of size: 2340, 1920, 2340 and so on,
    // across the warm-up, timed and counted loops alike.
    tall = !tall;
    Screen::SetSize(1080, tall ? 2340 : 1920);
    world.canvas->UpdateCanvas();
  };
  for (int i = 0; i < 4; ++i) frame();  // every mesh has been built at both sizes
  for (auto _ : state) frame();
  const size_t allocations = test::CountAllocations([&] {
    for (int i = 0; i < 20; ++i) frame();
  });
  ReportAllocations(state, allocations, 20);
  // The size outlives this world, so the one it was built with is put back.
  Screen::SetSize(1080, 1920);
}
BENCHMARK(BM_CanvasUpdateAfterScreenResize)->Unit(benchmark::kMicrosecond);

void BM_CanvasUpdateWithMovingElements(benchmark::State& state) {
  UiWorld world;
  float t = 0;
  auto frame = [&] {
    t += 1;
    // `t` grows each frame, so no element is set to the position it already has: (1, -1), then (2,
    // -2).
    for (RectTransform* rect : world.moving) rect->SetAnchoredPosition(Vector2(t, -t));
    world.canvas->UpdateCanvas();
  };
  for (auto _ : state) frame();
  const size_t allocations = test::CountAllocations([&] {
    for (int i = 0; i < 100; ++i) frame();
  });
  ReportAllocations(state, allocations, 100);
  state.counters["moved_per_frame"] = static_cast<double>(world.moving.size());
}
BENCHMARK(BM_CanvasUpdateWithMovingElements)->Unit(benchmark::kMicrosecond);

void BM_CanvasUpdateWithChangingLabels(benchmark::State& state) {
  UiWorld world;
  int n = 0;
  auto frame = [&] {
    ++n;
    // Both texts have ten characters, so the label changes each frame while its length stays the
    // same. Needs at least ten rows, one label each.
    for (size_t i = 0; i < 10; ++i) world.labels[i]->SetText(n % 2 ? "Score 1234" : "Score 5678");
    world.canvas->UpdateCanvas();
  };
  // Four untimed frames show each text twice before timing starts.
  for (int i = 0; i < 4; ++i) frame();
  for (auto _ : state) frame();
  const size_t allocations = test::CountAllocations([&] {
    for (int i = 0; i < 100; ++i) frame();
  });
  ReportAllocations(state, allocations, 100);
}
BENCHMARK(BM_CanvasUpdateWithChangingLabels)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  UiWorld world;
  EventSystem& events = *EventSystem::Current();
  std::vector<RaycastResult> results;
  // Screen y counts up from the bottom. At a canvas scale of 1 the first cell spans x 10 to 60, so
  // 35 is its middle, and 1910 lies 10 below the top edge.
  const Vector2 point(35, 1910);  // over the first cell of the first row
  // An untimed call first, so that `results` already has storage when the timed loop passes it in
  // again.
  events.RaycastAll(point, results);
  for (auto _ : state) {
    events.RaycastAll(point, results);
    benchmark::DoNotOptimize(results.data());
  }
  const size_t allocations = test::CountAllocations([&] {
    for (int i = 0; i < 100; ++i) events.RaycastAll(point, results);
  });
  ReportAllocations(state, allocations, 100);
  state.counters["hits"] = static_cast<double>(results.size());
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

void BM_TapOnAButton(benchmark::State& state) {
  UiWorld world;
  EventSystem& events = *EventSystem::Current();
  int clicks = 0;
  world.buttons.front()->onClick.Add([&] { ++clicks; });
  // This is the transform's position, a single point, as laid out by the update in UiWorld's
  // constructor.
  const auto corners = world.buttons.front()->GetGameObject().GetTransform().Position();
  const Vector2 point(corners.x, corners.y);
  // A press and release at the same point make one tap. The canvas is not updated in between, so
  // the time is that of the event handling and the click handler.
  auto tap = [&] {
    events.OnPointer(point, PointerPhase::Down);
    events.OnPointer(point, PointerPhase::Up);
  };
  tap();
  for (auto _ : state) tap();
  const size_t allocations = test::CountAllocations([&] {
    for (int i = 0; i < 100; ++i) tap();
  });
  ReportAllocations(state, allocations, 100);
  // A flag and not a total, which would vary with the iteration count; 0 means that the taps never
  // reached the button and the timing is of misses.
  state.counters["clicked"] = clicks > 0 ? 1 : 0;
}
BENCHMARK(BM_TapOnAButton)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
