#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Vector.h"
#include "platform/scene/SceneError.h"

namespace rs {

/// The "settings" section of a scene file; every member has the default the format gives.
struct SceneSettings {
  /// Seconds per fixed step; applied to the engine's clock by a successful load.
  float fixedDeltaTime = 0.02f;
  /// For the physics world.
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  /// Whether raycasts and overlap queries see trigger colliders.
  bool queriesHitTriggers = true;
  std::string productName = "Rail Strike";
};

/// What a successful load made.
struct SceneLoadResult {
  SceneSettings settings;
  /// The scene's root objects, in file order, now in the engine's scene.
  std::vector<Handle<GameObject>> roots;
  /// The scene file's own templates by name, kept by the engine (templates of included template
  /// files are kept too but not listed).
  std::map<std::string, Handle<GameObject>> templates;
};

/// Loads scene and template files (SCENE-FORMAT.md; docs/scene-format.md for designers) using
/// the component names of ComponentRegistry. Loading is two-phase: every object is built detached
/// and its values assigned, then every reference is resolved, and only then does anything run.
class SceneLoader {
 public:
  /// Applies a scene's settings to the engine and the services that read them
  /// (ApplySceneSettings); null applies nothing.
  using SettingsApplier = void (*)(Engine& engine, const SceneSettings& settings);

  /// Loads `file` into `engine`: builds the templates (kept by Engine::AddTemplate) and the
  /// objects, resolves references, hands the settings to `applySettings`, then adds the roots to
  /// the scene in file order, so the objects awaken under the settings of their scene. All roots
  /// are in the scene before the first Awake runs; Awake and OnEnable run inside this call, Start
  /// in the next frame. Asset paths are checked below `assetsRoot`. The existing scene is left as
  /// it is (clear it first to replace it). Throws SceneError on any fault in the file or a file it
  /// names; the engine is then unchanged.
  static SceneLoadResult Load(Engine& engine, const std::filesystem::path& file,
                              const std::filesystem::path& assetsRoot,
                              SettingsApplier applySettings);
  /// Loads a template file (one object, with an optional "templates" section) and returns its
  /// detached tree, references resolved and nothing run; the templates it names are kept by
  /// Engine::AddTemplate. Throws SceneError like Load, leaving the engine unchanged.
  static std::unique_ptr<GameObject> LoadTemplateFile(Engine& engine,
                                                      const std::filesystem::path& file,
                                                      const std::filesystem::path& assetsRoot);
};

}  // namespace rs
