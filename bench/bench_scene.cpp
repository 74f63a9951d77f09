// Copying loaded templates, as a shot copies its bullet: Engine::Instantiate of a template the
// scene loader built (CloneDetached + CopyFields), with no JSON at copy time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/MathFields.h"
#include "platform/scene/EngineComponents.h"
#include "platform/scene/SceneLoader.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

/// A bullet-like component: tuning numbers, a curve and references into its own tree.
class BenchBullet : public Component {
 public:
  float speed = 0;
  float lifeDuration = 1;
  AnimationCurve fade = AnimationCurve::Linear(0, 1, 1, 0);
  Handle<GameObject> impact;
  Handle<Transform> trail;
  static void Reflect(FieldList<BenchBullet>& f) {
    f.Field("speed", &BenchBullet::speed);
    f.Field("lifeDuration", &BenchBullet::lifeDuration);
    f.Field("fade", &BenchBullet::fade);
    f.Field("impact", &BenchBullet::impact);
    f.Field("trail", &BenchBullet::trail);
  }
};

/// Loads a template file with `children` children below the root, each pointed at by the root.
std::unique_ptr<GameObject> LoadTemplate(Engine& engine, int children) {
  RegisterEngineComponents();
  ComponentRegistry::Register<BenchBullet>("BenchBullet");
  std::string list;
  for (int i = 0; i < children; ++i)
    list += std::string(i ? "," : "") + "{\"name\": \"C" + std::to_string(i) +
            "\", \"components\": [{\"type\": \"BenchBullet\", \"trail\": {\"ref\": \".\"}}]}";
  const std::string text = R"({"name": "Bullet", "components": [{"type": "BenchBullet",
      "speed": 40, "fade": "easeInOut", "impact": {"ref": "C0"}, "trail": {"ref": "C)" +
                           std::to_string(children - 1) + R"("}}], "children": [)" + list + "]}";
  const fs::path dir = fs::temp_directory_path() / ("rs-bench-scene-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "bullet.json") << text;
  auto tree = SceneLoader::LoadTemplateFile(engine, dir / "bullet.json", dir);
  fs::remove_all(dir);
  return tree;
}

void BM_InstantiateTemplate(benchmark::State& state) {
  Engine engine;
  GameObject& bullet = engine.AddTemplate(LoadTemplate(engine, static_cast<int>(state.range(0))));
  for (auto _ : state) {
    GameObject& copy = engine.Instantiate(bullet);
    benchmark::DoNotOptimize(copy.GetComponent<BenchBullet>()->trail.Get());
    engine.DestroyImmediate(copy);
  }
  state.counters["objects"] = static_cast<double>(state.range(0) + 1);
}
BENCHMARK(BM_InstantiateTemplate)->Arg(2)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

/// A scene of `count` templates, each a copy of an earlier one (T(i) of T((i-1)/2), so chains stay
/// short) with a field of its own, and `count` root objects, each a copy of one of them: a file
/// that grows in every section at once.
std::string ChainScene(int count) {
  std::string templates = R"("T0": {"name": "T0", "components": [{"type": "BenchBullet"}]})";
  std::string objects;
  for (int i = 1; i < count; ++i)
    templates += ", \"T" + std::to_string(i) + "\": {\"instance\": \"T" +
                 std::to_string((i - 1) / 2) +
                 "\", \"overrides\": {\"BenchBullet\": {\"speed\": " + std::to_string(i) + "}}}";
  for (int i = 0; i < count; ++i)
    objects += std::string(i ? ", " : "") + "{\"instance\": \"T" + std::to_string(i % 8) +
               "\", \"name\": \"O" + std::to_string(i) + "\"}";
  return "{\"templates\": {" + templates + "}, \"objects\": [" + objects + "]}";
}

/// Loading time against file size: the per-object time stays flat when loading is linear.
void BM_LoadScene(benchmark::State& state) {
  RegisterEngineComponents();
  ComponentRegistry::Register<BenchBullet>("BenchBullet");
  const int count = static_cast<int>(state.range(0));
  const std::string text = ChainScene(count);
  for (auto _ : state) {
    Engine engine;
    SceneLoader::LoadText(engine, text, "chain.json", "", nullptr);
  }
  state.SetComplexityN(count);
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadScene)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
