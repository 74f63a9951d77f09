#pragma once

// Small game scenes for tests, written as scene-file JSON and loaded through the scene loader,
// and a collector of the run's trace events.

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "game/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/scene/EngineComponents.h"
#include "platform/scene/SceneLoader.h"

namespace rs::test {

using nlohmann::json;

/// Loads `scene` (the JSON of a scene file) into `engine` through a temporary file; asset
/// references are resolved against the game's assets.
inline SceneLoadResult LoadScene(Engine& engine, const json& scene) {
  RegisterEngineComponents();
  RegisterGameComponents();
  static int serial = 0;
  const auto file =
      std::filesystem::temp_directory_path() /
      ("rs-game-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".json");
  std::ofstream(file) << scene.dump();
  struct Remove {
    std::filesystem::path path;
    ~Remove() {
      std::error_code ec;
      std::filesystem::remove(path, ec);
    }
  } remove{file};
  return SceneLoader::Load(engine, file, std::filesystem::path(RS_SOURCE_DIR) / "assets",
                           ApplySceneSettings);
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
    for (const json& e : events) {
      if (e["ev"] != ev) continue;
      bool all = true;
      for (const auto& [key, value] : match.items()) all = all && e.value(key, json()) == value;
      if (all) frames.push_back(e["frame"].get<int>());
    }
    return frames;
  }
  int Count(const std::string& ev, const json& match = json::object()) const {
    return static_cast<int>(Frames(ev, match).size());
  }

  std::vector<json> events;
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
