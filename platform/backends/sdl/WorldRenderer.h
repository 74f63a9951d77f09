#pragma once

#include <epoxy/gl.h>

#include <array>
#include <vector>

#include "platform/backends/sdl/GlObject.h"
#include "platform/backends/sdl/GlProgram.h"
#include "platform/math/Vector.h"

namespace rs {

class Camera;
class Engine;
class GameObject;
class MeshRenderer;
class ParticleSystem;

/// Draws the 3D scene one camera sees: every enabled MeshRenderer on an active object as its
/// built-in mesh placed by the object's world matrix, lit by one directional light with depth
/// testing (opaque ones first, then the translucent ones), then every live particle as a
/// round quad facing the camera. It only reads the scene; the lists and buffers it fills are
/// kept, so a steady frame allocates nothing.
class WorldRenderer {
 public:
  /// Needs a current GL context; throws std::runtime_error when the shaders do not build.
  WorldRenderer();

  /// Draws the running scene of `engine` as `camera` sees it, into the current viewport.
  void Draw(Engine& engine, const Camera& camera);

  /// World points to GL clip space for `camera`: its world-to-camera matrix, then its
  /// projection, so a point lands where Camera::WorldToScreenPoint puts it.
  static Matrix4x4 ViewProjection(const Camera& camera);

 private:
  struct MeshRange {
    GLsizei count = 0;
    size_t firstIndexByte = 0;
    GLint baseVertex = 0;
  };
  struct ParticleVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
  };

  void BuildMeshes();
  void SetUpParticleBuffer();
  void Collect(const GameObject& object);
  void DrawMeshes(const Matrix4x4& viewProjection, bool translucent);
  void DrawParticles(const Matrix4x4& viewProjection, const Camera& camera);
  void AddParticleQuads(const ParticleSystem& system, Vector3 right, Vector3 up);

  GlProgram meshProgram_;
  GLint meshMvp_, meshNormalMatrix_, meshColor_, meshLight_;
  GlVertexArray meshArray_;
  GlBuffer meshVertices_;
  GlBuffer meshIndices_;
  std::array<MeshRange, 4> ranges_{};

  GlProgram particleProgram_;
  GLint particleViewProjection_;
  GlVertexArray particleArray_;
  GlBuffer particleBuffer_;
  size_t particleBufferBytes_ = 0;

  std::vector<const MeshRenderer*> meshes_;
  std::vector<const ParticleSystem*> particleSystems_;
  std::vector<ParticleVertex> particleVertices_;
};

}  // namespace rs
