#pragma once

namespace rs {

/// Per-engine state of a platform service (the physics world, ...): the engine makes it on first
/// use, steps it in every fixed step and destroys it after every object of the scene.
class EngineExtension {
 public:
  virtual ~EngineExtension() = default;
  /// Called once per fixed step after the components' FixedUpdate, before onPhysicsStep.
  virtual void PhysicsStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
  /// Called once at the very end of every frame, after its pending destructions.
  virtual void FrameEnd() {}
};

}  // namespace rs
