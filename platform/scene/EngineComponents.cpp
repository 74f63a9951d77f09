#include "platform/scene/EngineComponents.h"

#include "platform/audio/AudioComponents.h"
#include "platform/core/Transform.h"
#include "platform/input/InputComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Animator.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiComponents.h"

namespace rs {

void RegisterEngineComponents() {
  // One line per engine component, by the name scene files use (SCENE-FORMAT.md).
  ComponentRegistry::Register<Transform>("Transform");
  ComponentRegistry::Register<Animator>("Animator");
  RegisterAudioComponents();
  RegisterPhysicsComponents();
  RegisterInputComponents();
  RegisterRenderComponents();
  RegisterUiComponents();
}

}  // namespace rs
