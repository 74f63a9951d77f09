#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

/// What one load may make at most; a file asking for more is refused with a SceneError before
/// the objects are made (docs/scene-format.md lists them).
struct SceneLimits {
  /// Levels of objects below one another, copies of templates included (a root is level 1).
  static constexpr size_t kMaxHierarchyDepth = 128;
  /// The longest chain of templates, each copying or referring to the next, or a template file
  /// naming the next; refused whatever order the templates are declared in.
  static constexpr size_t kMaxTemplateNesting = 64;
  /// Objects one load makes, every template and every copy of one included.
  static constexpr size_t kMaxObjects = 100000;
  /// Components one load makes, counted like the objects.
  static constexpr size_t kMaxComponents = 400000;
};

/// One field set on every component of a type once a scene is built, after its own values and
/// references (the runner's `--set Type.field=VALUE`). The value text is read as JSON, or taken
/// as a string when it is not JSON, then read like the field's value in a scene file.
struct FieldOverride {
  std::string type;
  std::string field;
  std::string value;
  /// How messages name it: "--set Type.field".
  std::string Source() const { return "--set " + type + "." + field; }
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
  /// Load, with `overrides` applied in order to the scene's objects (templates and their later
  /// copies keep their own values) before anything runs. An override naming an unknown type or
  /// field, a type the scene has no component of, or a value the field refuses fails the load
  /// with a SceneError whose file is the override's Source() and whose place is the JSON pointer
  /// inside its value; the engine is then unchanged.
  static SceneLoadResult Load(Engine& engine, const std::filesystem::path& file,
                              const std::filesystem::path& assetsRoot,
                              SettingsApplier applySettings,
                              const std::vector<FieldOverride>& overrides);
  /// Load with the scene's content given as `text`; `file` stands for it in messages and is the
  /// place its template file paths start from.
  static SceneLoadResult LoadText(Engine& engine, std::string_view text,
                                  const std::filesystem::path& file,
                                  const std::filesystem::path& assetsRoot,
                                  SettingsApplier applySettings);
  /// LoadText that returns the fault instead of throwing it: empty when the scene loaded. For
  /// callers that feed arbitrary bytes (a fuzzer) and must not stop at the first bad file.
  static std::optional<SceneError> TryLoadText(Engine& engine, std::string_view text,
                                               const std::filesystem::path& file,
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
