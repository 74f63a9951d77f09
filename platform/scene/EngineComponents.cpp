/*
 * Registers component types under their scene-file names at start-up and connects pointer input to
 * the UI. After a load, it hands the scene's settings to the clock, the physics world and the
 * application.
 */
#include "platform/scene/EngineComponents.h"

#include "platform/audio/AudioComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/device/Application.h"
#include "platform/input/InputComponents.h"
#include "platform/input/InputState.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Animator.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiComponents.h"
#include "platform/video/VideoComponents.h"

namespace rs {
namespace {

// Presses and releases go on to the user interface of the engine running the frame.
void TellEventSystem(Vector2 position, bool down) {
  // With no current event system, the press or release is dropped.
  if (EventSystem* events = EventSystem::Current())
    events->OnPointer(position, down ? PointerPhase::Down : PointerPhase::Up);
}

}  // namespace

void RegisterEngineComponents() {
  // One line per engine component, by the name scene files use (SCENE-FORMAT.md).
  ComponentRegistry::Register<Transform>("Transform");
  ComponentRegistry::Register<Animator>("Animator");
  RegisterAudioComponents();
  RegisterPhysicsComponents();
  RegisterInputComponents();
  RegisterRenderComponents();
  RegisterUiComponents();
  RegisterVideoComponents();
  // The listener is a plain function that looks up the current event system on each call, so it is
  // not bound to one engine.
  InputState::SetDefaultPointerListener(&TellEventSystem);
}

void ApplySceneSettings(Engine& engine, const SceneSettings& settings) {
  engine.Time().SetFixedDeltaTime(settings.fixedDeltaTime);
  PhysicsWorld& physics = engine.Extension<PhysicsWorld>();
  physics.SetGravity(settings.gravity);
  physics.SetQueriesHitTriggers(settings.queriesHitTriggers);
  // Set through a static call, not through `engine`: engines in one process share this name,
  // unlike the clock and physics values above.
  Application::SetProductName(settings.productName);
}

}  // namespace rs
