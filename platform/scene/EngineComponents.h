#pragma once

namespace rs {

class Engine;
struct SceneSettings;

/// Makes the engine's own components (Transform, Animator, and those of the UI, physics, camera
/// and audio services) known to scene files, and wires the services that meet above their own
/// layer: pointer presses and releases from input go on to the UI's event system. Idempotent;
/// call it at start-up before loading a scene.
void RegisterEngineComponents();

/// Applies a loaded scene's settings: the fixed step to the engine's clock, gravity and whether
/// queries see triggers to its physics world, the product name to the application.
/// SceneLoader::Load takes it, to apply them before the scene's objects awaken.
void ApplySceneSettings(Engine& engine, const SceneSettings& settings);

}  // namespace rs
