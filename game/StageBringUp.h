#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/SceneLoader.h"

namespace rs {

class Engine;

/// The screen a stage is laid out for, in pixels; a side below 1 keeps the screen's current one.
struct StageScreen {
  int width = 1080;
  int height = 1920;
};

/// The scene a stage loads: the file `file`, or `text` standing for it (the file then names it
/// in messages and is where its template paths start). Asset references resolve below `assets`.
struct StageScene {
  std::filesystem::path file{};
  std::filesystem::path assets{};
  std::optional<std::string> text{};
  /// Fields set on the loaded objects before anything runs (the runner's `--set`); scene files
  /// only: a scene given as text with overrides is refused with std::logic_error.
  std::vector<FieldOverride> overrides{};

  /// The default stage, `scenes/main.json` of the assets folder `assets`.
  static StageScene Default(const std::filesystem::path& assets);
};

/// Makes the engine's, the framework's and the game's components known to scene files and wires
/// the engine's services; idempotent, so every bring-up may call it.
void RegisterStageComponents();

/// Readies the device a stage runs on before its scene loads: registers the components, sizes the
/// screen and forgets every press, key and move of the input. It acts on the running engine, or
/// on the state new engines start from while none is alive.
void PrepareStage(StageScreen screen = {});

/// An engine for a stage that nothing draws: its canvases are brought up to date where they are
/// read (a hit test lays them out, a graphic asked for its mesh builds it), not once a frame; a
/// window attached to it draws, laying out and building meshes each frame.
std::unique_ptr<Engine> MakeStageEngine();

/// Loads `scene` into `engine`, made the running engine for the call, with its settings applied
/// by ApplySceneSettings before its objects awaken. Throws SceneError like SceneLoader::Load,
/// the engine then unchanged.
SceneLoadResult LoadStage(Engine& engine, const StageScene& scene);

/// LoadStage that returns the fault instead of throwing it: empty when the scene loaded. For
/// callers that feed arbitrary bytes (a fuzzer).
std::optional<SceneError> TryLoadStage(Engine& engine, const StageScene& scene);

/// A ready stage: PrepareStage(screen), then MakeStageEngine with `scene` loaded into it by
/// LoadStage. Its Awake and OnEnable steps have run; Start runs in its first frame.
std::unique_ptr<Engine> BringUpStage(const StageScene& scene, StageScreen screen = {});

}  // namespace rs
