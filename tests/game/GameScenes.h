#pragma once

// The game's stages for tests: the default stage as a fixture that taps through it, small game
// scenes written as scene-file JSON, and a collector of the run's trace events. Both are brought
// up as the runner brings up a stage (game/StageBringUp.h).

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/ui/LogoScreen.h"
#include "game/StageBringUp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/input/InputState.h"
#include "platform/storage/PlayerPrefs.h"

namespace rs::test {

using nlohmann::json;

/// The game's assets folder in the source tree.
inline std::filesystem::path GameAssets() {
  return std::filesystem::path(RS_SOURCE_DIR) / "assets";
}

/// Loads `scene` (the JSON of a scene file) into `engine` as a stage; asset references are
/// resolved against the game's assets. The scene goes by a file name of its own in the
/// temporary folder, where its template file paths would start.
inline SceneLoadResult LoadScene(Engine& engine, const json& scene) {
  static int serial = 0;
  const auto file =
      std::filesystem::temp_directory_path() /
      ("rs-game-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".json");
  return LoadStage(engine, {.file = file, .assets = GameAssets(), .text = scene.dump()});
}

/// The trace events emitted while it lives.
class TraceLog {
 public:
  TraceLog() {
    Trace::SetSink([this](const std::string& line) { events.push_back(json::parse(line)); });
  }
  ~TraceLog() { Trace::SetSink(nullptr); }
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  /// Frames of the events `ev` whose fields include every entry of `match`.
  std::vector<int> Frames(const std::string& ev, const json& match = json::object()) const {
    std::vector<int> frames;
    for (const json& e : events)
      if (Matches(e, ev, match)) frames.push_back(e["frame"].get<int>());
    return frames;
  }
  /// How many events `ev` have fields including every entry of `match`.
  int Count(const std::string& ev, const json& match = json::object()) const {
    int n = 0;
    for (const json& e : events) n += Matches(e, ev, match);
    return n;
  }
  /// The URLs opened, in order.
  std::vector<std::string> Urls() const {
    std::vector<std::string> urls;
    for (const json& e : events)
      if (e["ev"] == "open_url") urls.push_back(e["url"]);
    return urls;
  }

  std::vector<json> events;

 private:
  static bool Matches(const json& e, const std::string& ev, const json& match) {
    if (e["ev"] != ev) return false;
    for (const auto& [key, value] : match.items())
      if (e.value(key, json()) != value) return false;
    return true;
  }
};

/// The default stage on a 1080x1920 portrait screen, online, stepped at 60 frames a second
/// with its trace collected; taps go through the real input path. A test loads it with Load,
/// after setting what the stage reads at its start.
class DefaultScene : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    PrepareStage();
    Application::ResetQuit();
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetDataPath(GameAssets().string());
  }
  void TearDown() override {
    Trace::SetSink(nullptr);
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::ResetQuit();
  }
  /// Loads the stage into `target`, its preferences in `dataDir` when one is given.
  void Load(Engine& target, const std::filesystem::path& dataDir = {}) {
    if (!dataDir.empty()) PlayerPrefs::Open(target, dataDir);
    LoadStage(target, StageScene::Default(GameAssets()));
  }

  void Frame() {
    InputState::BeginFrame();
    engine.Step(kDt);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Steps until the start-up logo has gone and the title takes presses.
  void PastLogo() {
    for (int i = 0; i < 300 && LogoScreen::Active(); ++i) Frame();
    ASSERT_FALSE(LogoScreen::Active());
  }
  /// Presses at a screen point (origin bottom-left) in one frame and releases in the next.
  void Tap(Vector2 at) {
    InputState::BeginFrame();
    InputState::PointerDown(at);
    engine.Step(kDt);
    InputState::BeginFrame();
    InputState::PointerUp(at);
    engine.Step(kDt);
  }
  /// Taps the middle of the element at `path` (a screen-space canvas: world = screen pixels).
  void TapOn(const std::string& path) {
    GameObject* target = engine.Find(path);
    ASSERT_NE(target, nullptr) << path;
    const Vector3 at = target->GetTransform().Position();
    Tap(Vector2(at.x, at.y));
  }
  void BackKey() {
    InputState::BeginFrame();
    InputState::KeyDown(KeyCode::Escape);
    engine.Step(kDt);
    InputState::BeginFrame();
    InputState::KeyUp(KeyCode::Escape);
    engine.Step(kDt);
  }
  bool Shown(const std::string& path) {
    GameObject* object = engine.Find(path);
    return object && object->ActiveInHierarchy();
  }
  /// Trace events of kind `ev` whose fields include every field of `match`.
  int Count(const std::string& ev, const json& match = json::object()) const {
    return trace.Count(ev, match);
  }
  std::vector<std::string> Urls() const { return trace.Urls(); }

  Engine engine;
  TraceLog trace;
  std::vector<json>& events = trace.events;
};

/// A path point object at a local position, with the point's fields.
inline json PointJson(const std::string& name, Vector3 position,
                      const json& fields = json::object()) {
  json point = {{"type", "UnitPathPoint"}};
  if (!fields.is_null()) point.update(fields);
  return {{"name", name},
          {"transform", {{"position", {position.x, position.y, position.z}}}},
          {"components", json::array({point})}};
}

/// An enemy built like the stage's: a capsule body on layer 9, a rig four first children deep
/// (Rig/Hips/Spine/Chest), its own path below it (a start point where it stands, then
/// `pathPoints`) and a wall detector that sees layer 8. Its animator has no states, so every
/// trigger set on it stays set and can be read back.
inline json EnemyJson(const std::string& name, Vector3 position,
                      const json& enemyFields = json::object(),
                      const json& pathPoints = json::array()) {
  json enemy = {{"type", "Enemy"}};
  if (!enemyFields.is_null()) enemy.update(enemyFields);
  json points = json::array({PointJson("From", {0, 0, 0})});
  for (const json& p : pathPoints) points.push_back(p);
  json chest = {{"name", "Chest"}, {"transform", {{"position", {0, 0.3, 0}}}}};
  json spine = {{"name", "Spine"}, {"children", json::array({chest})}};
  json hips = {{"name", "Hips"},
               {"transform", {{"position", {0, 0.9, 0}}}},
               {"children", json::array({spine})}};
  return {{"name", name},
          {"layer", 9},
          {"transform", {{"position", {position.x, position.y, position.z}}}},
          {"components",
           {enemy,
            {{"type", "CapsuleCollider"}, {"center", {0, 1, 0}}, {"radius", 0.45}, {"height", 2}},
            {{"type", "Animator"}}}},
          {"children",
           {{{"name", "Rig"}, {"children", json::array({hips})}},
            {{"name", "OwnPath"}, {"components", {{{"type", "UnitPath"}}}}, {"children", points}},
            {{"name", "WallDetector"},
             {"components",
              {{{"type", "CollisionDetector"},
                {"shape", "Box"},
                {"centerOffset", {0, 1, -0.6}},
                {"size", {1.2, 1.8, 1.6}},
                {"layerMask", {8}},
                {"resultLength", 4}}}}}}}};
}

/// A hostage: a capsule body and an animator without states.
inline json HostageJson(const std::string& name, Vector3 position) {
  return {{"name", name},
          {"layer", 9},
          {"transform", {{"position", {position.x, position.y, position.z}}}},
          {"components",
           {{{"type", "Hostage"}},
            {{"type", "CapsuleCollider"}, {"center", {0, 1, 0}}, {"radius", 0.4}, {"height", 2}},
            {{"type", "Animator"}}}}};
}

/// A box collider object (scenery); `size` is the collider's own size.
inline json BoxJson(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
  return {{"name", name},
          {"layer", layer},
          {"transform", {{"position", {position.x, position.y, position.z}}}},
          {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}}}};
}

/// The bullet and impact templates of the stage; the bullet covers one unit per 1/64 s step.
inline json ShotTemplates() {
  return {{"Bullet",
           {{"name", "Bullet"},
            {"components",
             {{{"type", "Bullet"},
               {"speed", 64},
               {"lifeDuration", 1},
               {"impactParticle", {{"template", "Impact"}}}}}}}},
          {"Impact", {{"name", "Impact"}, {"components", {{{"type", "ParticleSystem"}}}}}}};
}

/// A whole game: the pool, the controller with its world (a player with camera and hands, a
/// stage with the player's path and `stageChildren`) and its four screens. Frames and physics
/// steps are both 1/64 s. `playerPoints` are the player's path points after its start P0 at
/// the origin; `roots` are added after the controller.
inline json GameJson(const json& playerPoints, const json& stageChildren,
                     const json& roots = json::array(), const json& stageFields = json::object()) {
  json path = json::array({PointJson("P0", {0, 0, 0})});
  for (const json& p : playerPoints) path.push_back(p);
  json stage = {{"type", "Stage"}};
  if (!stageFields.is_null()) stage.update(stageFields);
  json stageKids = json::array(
      {{{"name", "PlayerPath"}, {"components", {{{"type", "UnitPath"}}}}, {"children", path}}});
  for (const json& c : stageChildren) stageKids.push_back(c);
  const std::string hands = "MainScene/World/Player/Head/Hands";
  json player = {
      {"name", "Player"},
      {"components",
       {{{"type", "Player"},
         {"moveSpeed", 4},
         {"bullet", {{"template", "Bullet"}}},
         {"hands", {{"ref", hands}}},
         {"shootPointLeft", {{"ref", hands + "/ShootPointLeft"}}},
         {"shootPointRight", {{"ref", hands + "/ShootPointRight"}}}},
        {{"type", "Animator"}}}},
      {"children",
       {{{"name", "Head"},
         {"tag", "MainCamera"},
         {"transform", {{"position", {0, 1.6, 0}}}},
         {"components", {{{"type", "Camera"}}, {{"type", "PlayerCamera"}}}},
         {"children",
          {{{"name", "Hands"},
            {"transform", {{"position", {0, -0.35, 0.5}}}},
            {"children",
             {{{"name", "ShootPointLeft"}, {"transform", {{"position", {-0.25, 0.05, 0.3}}}}},
              {{"name", "ShootPointRight"},
               {"transform", {{"position", {0.25, 0.05, 0.3}}}}}}}}}}}}}};
  const std::string canvas = "MainScene/MainUI/";
  auto screen = [](const std::string& name, bool active) {
    return json{{"name", name}, {"active", active}, {"components", {{{"type", name}}}}};
  };
  json objects = json::array(
      {{{"name", "Pool"}, {"components", {{{"type", "ObjectManager"}}}}},
       {{"name", "MainScene"},
        {"components", {{{"type", "MainScene"}}}},
        {"children",
         {{{"name", "World"},
           {"components", {{{"type", "World"}}}},
           {"children",
            {player, {{"name", "Stage"}, {"components", {stage}}, {"children", stageKids}}}}},
          {{"name", "MainUI"},
           {"components",
            {{{"type", "MainUI"},
              {"mainScreen", {{"ref", canvas + "TitleScreen"}}},
              {"playScreen", {{"ref", canvas + "PlayScreen"}}},
              {"winScreen", {{"ref", canvas + "WinScreen"}}},
              {"loseScreen", {{"ref", canvas + "LoseScreen"}}}}}},
           {"children",
            {screen("TitleScreen", true), screen("PlayScreen", true), screen("WinScreen", false),
             screen("LoseScreen", false)}}}}}}});
  for (const json& r : roots) objects.push_back(r);
  return {{"settings", {{"fixedDeltaTime", 1.0 / 64}}},
          {"templates", ShotTemplates()},
          {"objects", objects}};
}

}  // namespace rs::test
