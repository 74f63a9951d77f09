#pragma once

namespace rs {

/// Makes the engine's own components (Transform, Animator, and those of the UI, physics, camera
/// and audio services as they arrive) known to scene files. Idempotent; call it at start-up
/// before loading a scene.
void RegisterEngineComponents();

}  // namespace rs
