#include "game/StageBringUp.h"

#include <stdexcept>

#include "game/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/device/Screen.h"
#include "platform/input/InputState.h"
#include "platform/scene/EngineComponents.h"

namespace rs {

namespace {

void RefuseOverridesOnText(const StageScene& scene) {
  if (scene.text && !scene.overrides.empty())
    throw std::logic_error(
        "LoadStage: overrides apply to scene files, not to a scene given "
        "as text (" +
        scene.file.string() + ")");
}

}  // namespace

StageScene StageScene::Default(const std::filesystem::path& assets) {
  return {.file = assets / "scenes" / "main.json", .assets = assets};
}

void RegisterStageComponents() {
  RegisterEngineComponents();
  // The game's registration includes the framework's services, house ads and dialogs.
  RegisterGameComponents();
}

void PrepareStage(StageScreen screen) {
  RegisterStageComponents();
  Screen::SetSize(screen.width, screen.height);
  InputState::Reset();
}

std::unique_ptr<Engine> MakeStageEngine() {
  // Nothing draws: a hit test brings the canvases up to date itself (EventSystem::RaycastAll),
  // element setters lay their elements out at once, and a graphic asked for its mesh builds it.
  return std::make_unique<Engine>();
}

SceneLoadResult LoadStage(Engine& engine, const StageScene& scene) {
  RefuseOverridesOnText(scene);
  Engine::Scope scope(engine);
  RegisterStageComponents();
  if (scene.text)
    return SceneLoader::LoadText(engine, *scene.text, scene.file, scene.assets, ApplySceneSettings);
  return SceneLoader::Load(engine, scene.file, scene.assets, ApplySceneSettings, scene.overrides);
}

std::optional<SceneError> TryLoadStage(Engine& engine, const StageScene& scene) {
  RefuseOverridesOnText(scene);
  Engine::Scope scope(engine);
  RegisterStageComponents();
  if (scene.text)
    return SceneLoader::TryLoadText(engine, *scene.text, scene.file, scene.assets,
                                    ApplySceneSettings);
  try {
    SceneLoader::Load(engine, scene.file, scene.assets, ApplySceneSettings, scene.overrides);
  } catch (const SceneError& e) {
    return e;
  }
  return std::nullopt;
}

std::unique_ptr<Engine> BringUpStage(const StageScene& scene, StageScreen screen) {
  std::unique_ptr<Engine> engine = MakeStageEngine();
  Engine::Scope scope(*engine);
  PrepareStage(screen);
  LoadStage(*engine, scene);
  return engine;
}

}  // namespace rs
