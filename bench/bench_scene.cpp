// Copying loaded templates, as a shot copies its bullet: Engine::Instantiate of a template the
// scene loader built (CloneDetached + CopyFields), with no JSON at copy time, beside the same
// tree as plain classes copied by hand with `new`; loading scenes; and parsing the default
// stage's JSON beside nlohmann's own parse of it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/MathFields.h"
#include "platform/scene/EngineComponents.h"
#include "platform/scene/SceneLoader.h"
#include "tests/support/AllocationCounter.h"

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
    engine.FlushStarts();  // the copy's queued starts, as the frame would
  }
  state.counters["objects"] = static_cast<double>(state.range(0) + 1);
  // Heap allocations of one copy and its destruction, the pools warm from the loop above.
  state.counters["allocs"] = static_cast<double>(test::CountAllocations([&] {
    GameObject& copy = engine.Instantiate(bullet);
    engine.DestroyImmediate(copy);
    engine.FlushStarts();
  }));
}
BENCHMARK(BM_InstantiateTemplate)->Arg(2)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

/// The yardstick for BM_InstantiateTemplate: the same tree as plain C++ classes (a node with
/// name, tag, layer, active flag, pose, and lists of its components and children; the
/// bullet-like component with the same fields), copied by hand with `new`, the references
/// inside the tree pointed into the copy through a hash map of each node to its copy, then
/// deleted. No registry, handles or hooks.
struct HandNode;
/// Each original node to its copy.
using HandCopies = std::unordered_map<const HandNode*, HandNode*>;
/// A reference into the copied tree points at the copy; one outside it stays.
HandNode* Copied(const HandCopies& map, HandNode* node) {
  const auto it = map.find(node);
  return it == map.end() ? node : it->second;
}
struct HandComponent {
  virtual ~HandComponent() = default;
  virtual std::unique_ptr<HandComponent> Copy() const = 0;
  virtual void Remap(const HandCopies& map) = 0;
};
struct HandBullet final : HandComponent {
  float speed = 0;
  float lifeDuration = 1;
  AnimationCurve fade = AnimationCurve::Linear(0, 1, 1, 0);
  HandNode* impact = nullptr;
  HandNode* trail = nullptr;
  std::unique_ptr<HandComponent> Copy() const override {
    return std::make_unique<HandBullet>(*this);
  }
  void Remap(const HandCopies& map) override {
    impact = Copied(map, impact);
    trail = Copied(map, trail);
  }
};
struct HandNode {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};
  HandNode* parent = nullptr;
  std::vector<std::unique_ptr<HandComponent>> components;
  std::vector<std::unique_ptr<HandNode>> children;
};

std::unique_ptr<HandNode> CopyByHand(const HandNode& source, HandNode* parent, HandCopies& map) {
  auto copy = std::make_unique<HandNode>();
  copy->name = source.name;
  copy->tag = source.tag;
  copy->layer = source.layer;
  copy->active = source.active;
  copy->position = source.position;
  copy->rotation = source.rotation;
  copy->scale = source.scale;
  copy->parent = parent;
  map.emplace(&source, copy.get());
  for (auto& c : source.components) copy->components.push_back(c->Copy());
  for (auto& child : source.children) copy->children.push_back(CopyByHand(*child, copy.get(), map));
  return copy;
}

void RemapByHand(HandNode& node, const HandCopies& map) {
  for (auto& c : node.components) c->Remap(map);
  for (auto& child : node.children) RemapByHand(*child, map);
}

/// A tree like LoadTemplate's, built by hand: a root with `children` children, each with a
/// bullet-like component, the root's pointing at the first and the last child.
std::unique_ptr<HandNode> HandTemplate(int children) {
  auto root = std::make_unique<HandNode>();
  root->name = "Bullet";
  auto bullet = std::make_unique<HandBullet>();
  bullet->speed = 40;
  bullet->fade = AnimationCurve::EaseInOut(0, 0, 1, 1);
  HandBullet& rootBullet = *bullet;
  root->components.push_back(std::move(bullet));
  for (int i = 0; i < children; ++i) {
    auto child = std::make_unique<HandNode>();
    child->name = "C" + std::to_string(i);
    child->parent = root.get();
    auto childBullet = std::make_unique<HandBullet>();
    childBullet->trail = child.get();
    child->components.push_back(std::move(childBullet));
    root->children.push_back(std::move(child));
  }
  rootBullet.impact = root->children.front().get();
  rootBullet.trail = root->children.back().get();
  return root;
}

void BM_CopyTreeByHand(benchmark::State& state) {
  const auto original = HandTemplate(static_cast<int>(state.range(0)));
  HandCopies map;
  map.reserve(static_cast<size_t>(state.range(0)) + 1);
  auto copyAndDelete = [&] {
    map.clear();
    auto copy = CopyByHand(*original, nullptr, map);
    copy->name += "(Clone)";
    RemapByHand(*copy, map);
    benchmark::DoNotOptimize(static_cast<HandBullet&>(*copy->components[0]).trail);
  };
  for (auto _ : state) copyAndDelete();
  state.counters["objects"] = static_cast<double>(state.range(0) + 1);
  state.counters["allocs"] = static_cast<double>(test::CountAllocations(copyAndDelete));
}
BENCHMARK(BM_CopyTreeByHand)->Arg(2)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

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
  // Per template and copy: flat when loading is linear.
  state.counters["per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 2 * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadScene)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

/// The default stage's scene file and the template files it names: the JSON every start parses.
const std::vector<std::string>& DefaultSceneTexts() {
  static const std::vector<std::string> texts = [] {
    const fs::path scenes = fs::path(RS_SOURCE_DIR) / "assets" / "scenes";
    std::vector<std::string> read;
    for (const char* name : {"main.json", "templates/enemy.json", "templates/enemy-runner.json",
                             "templates/enemy-roller.json", "templates/hostage.json"})
      read.push_back(ReadDocumentFile(scenes / name, name));
    return read;
  }();
  return texts;
}

void CountBytes(benchmark::State& state) {
  size_t bytes = 0;
  for (const std::string& text : DefaultSceneTexts()) bytes += text.size();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["bytes"] = static_cast<double>(bytes);
}

/// The scene reader's parse of those files: every key checked for repeats, every level counted.
void BM_ParseDefaultScene(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& text : DefaultSceneTexts())
      benchmark::DoNotOptimize(ParseDocument(text, "scene.json"));
  CountBytes(state);
}
BENCHMARK(BM_ParseDefaultScene)->Unit(benchmark::kMillisecond);

/// The yardstick: nlohmann's own parse of the same files into the same document type.
void BM_ParseDefaultSceneNlohmann(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& text : DefaultSceneTexts())
      benchmark::DoNotOptimize(nlohmann::json::parse(text));
  CountBytes(state);
}
BENCHMARK(BM_ParseDefaultSceneNlohmann)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
