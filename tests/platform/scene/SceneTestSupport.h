#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/MathFields.h"
#include "platform/scene/EngineComponents.h"
#include "platform/scene/SceneLoader.h"

namespace rs::scenetest {

enum class Mode : int32_t { Walk = 0, Run = 1, Fly = 5 };

}  // namespace rs::scenetest

namespace rs {

template <>
struct EnumNames<scenetest::Mode> {
  static const std::array<std::pair<const char*, scenetest::Mode>, 3>& Names() {
    static const std::array<std::pair<const char*, scenetest::Mode>, 3> names{{
        {"Walk", scenetest::Mode::Walk},
        {"Run", scenetest::Mode::Run},
        {"Fly", scenetest::Mode::Fly},
    }};
    return names;
  }
};

}  // namespace rs

namespace rs::scenetest {

/// A component other components refer to.
class Target : public Component {
 public:
  int value = 0;
  static void Reflect(FieldList<Target>& f) { f.Field("value", &Target::value); }
};

/// A subclass that inherits Target's fields and is named on its own.
class SpecialTarget : public Target {};

/// A nested record with a reference inside, as ActivateSet is.
struct Record {
  float Progress = 0;
  Handle<Target> Unit;
  std::vector<int> Counts;
  static void Reflect(FieldList<Record>& f) {
    f.Field("Progress", &Record::Progress);
    f.Field("Unit", &Record::Unit);
    f.Field("Counts", &Record::Counts);
  }
};

/// A component with a field of every kind the format knows.
class Fields : public Component {
 public:
  float speed = 1;
  int count = 0;
  uint8_t small = 0;
  bool flag = false;
  std::string label = "none";
  Mode mode = Mode::Walk;
  Vector2 size{0, 0};
  Vector3 offset{0, 0, 0};
  Vector4 extra{0, 0, 0, 0};
  Quaternion turn = IdentityQuaternion();
  Color tint = Color::White();
  AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
  LayerMask mask;
  Record record;
  std::vector<Record> records;
  std::vector<float> weights;
  Handle<GameObject> object;
  Handle<Target> target;
  std::vector<Handle<Target>> targets;
  Handle<GameObject> prefab;
  AssetFile sound;

  static void Reflect(FieldList<Fields>& f) {
    f.Field("speed", &Fields::speed);
    f.Field("count", &Fields::count);
    f.Field("small", &Fields::small);
    f.Field("flag", &Fields::flag);
    f.Field("label", &Fields::label);
    f.Field("mode", &Fields::mode);
    f.Field("size", &Fields::size);
    f.Field("offset", &Fields::offset);
    f.Field("extra", &Fields::extra);
    f.Field("turn", &Fields::turn);
    f.Field("tint", &Fields::tint);
    f.Field("curve", &Fields::curve);
    f.Field("mask", &Fields::mask);
    f.Field("record", &Fields::record);
    f.Field("records", &Fields::records);
    f.Field("weights", &Fields::weights);
    f.Field("object", &Fields::object);
    f.Field("target", &Fields::target);
    f.Field("targets", &Fields::targets);
    f.Field("prefab", &Fields::prefab);
    f.Field("sound", &Fields::sound);
  }
};

/// What AwakeProbe components saw in their creation and first-frame steps, in call order.
struct ProbeLog {
  std::vector<std::string> calls;
  std::vector<bool> targetSet;
  std::vector<bool> lastRootFound;
};
inline ProbeLog& Probes() {
  static ProbeLog log;
  return log;
}

/// Records whether its reference is set when Awake runs and whether the scene's last root
/// ("Last") is in the scene by then.
class AwakeProbe : public Component {
 public:
  Handle<Target> target;
  void Awake() override {
    Probes().calls.push_back(Name() + ".Awake");
    Probes().targetSet.push_back(static_cast<bool>(target));
    Probes().lastRootFound.push_back(GetEngine().Find("Last") != nullptr);
  }
  void OnEnable() override { Probes().calls.push_back(Name() + ".OnEnable"); }
  void Start() override { Probes().calls.push_back(Name() + ".Start"); }
  static void Reflect(FieldList<AwakeProbe>& f) { f.Field("target", &AwakeProbe::target); }
};

/// Registers the engine's and the tests' components.
inline void RegisterTestComponents() {
  RegisterEngineComponents();
  ComponentRegistry::Register<Target>("Target");
  ComponentRegistry::Register<SpecialTarget>("SpecialTarget");
  ComponentRegistry::Register<Fields>("Fields");
  ComponentRegistry::Register<AwakeProbe>("AwakeProbe");
}

/// A fresh folder with a scene file, template files and an assets folder.
class SceneFiles {
 public:
  SceneFiles() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() /
           ("rs-scene-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "assets");
  }
  ~SceneFiles() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  /// Writes `text` to `rel` below the folder and returns its path.
  std::filesystem::path Write(const std::string& rel, const std::string& text) const {
    const auto path = dir_ / rel;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  const std::filesystem::path& Dir() const { return dir_; }
  std::filesystem::path Assets() const { return dir_ / "assets"; }
  /// The path a message names for `rel`.
  std::string Display(const std::string& rel) const { return (dir_ / rel).string(); }

 private:
  std::filesystem::path dir_;
};

/// The one line a failing load reports, or "" when it loaded.
inline std::string LoadError(Engine& engine, const std::filesystem::path& file,
                             const std::filesystem::path& assets) {
  try {
    SceneLoader::Load(engine, file, assets, ApplySceneSettings);
  } catch (const SceneError& e) {
    return e.what();
  }
  return "";
}

}  // namespace rs::scenetest
