/*
 * Registers four component types with the component registry, pairing each class with a string
 * name spelled like the class, so a renamed class needs its string kept.
 */
#include "platform/render/RenderComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/WorldLighting.h"

namespace rs {

void RegisterRenderComponents() {
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<WorldLighting>("WorldLighting");
}

}  // namespace rs
