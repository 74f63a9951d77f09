#pragma once

namespace rs {

/// Makes Animator, ParticleSystem and MeshRenderer known to scene files.
void RegisterRenderComponents();

}  // namespace rs
