#pragma once

#include "platform/backends/sdl/Gl.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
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
class Texture;
class WorldLighting;

/// Draws the 3D scene one camera sees: every enabled MeshRenderer on an active object as its
/// built-in mesh placed by the object's world matrix, with depth testing (opaque ones first,
/// then the translucent ones), then every live particle as a round quad facing the camera.
/// The scene's first enabled WorldLighting sets the light: a sun with a shadow map around the
/// view, sky and ground ambient, distance fog and a sky gradient where nothing was drawn;
/// without one, meshes get a plain fixed light on the cleared background. It only reads the
/// scene; the lists, buffers and textures it fills are kept, so a steady frame allocates
/// nothing.
class WorldRenderer {
 public:
  /// Needs a current GL context; throws std::runtime_error when the shaders do not build.
  WorldRenderer();

  /// Draws the running scene of `engine` as `camera` sees it, into the current viewport. A view
  /// drawn at `renderScale` of the screen's size (below 1) has a shadow map as much smaller on
  /// each side, so that a shadow's texel covers as many of its pixels as at full scale.
  void Draw(Engine& engine, const Camera& camera, float renderScale = 1);
  /// Reads the image files of the textures Draw would use now, with the warnings Draw gives for
  /// those that do not decode, and draws nothing: for a frame whose scene is hidden, so that
  /// what it logs stays with the frame. Draw uploads them when it first uses them.
  void ReadTextures(Engine& engine, const Camera& camera);

  /// World points to GL clip space for `camera`: its world-to-camera matrix, then its
  /// projection, so a point lands where Camera::WorldToScreenPoint puts it.
  static Matrix4x4 ViewProjection(const Camera& camera);

 private:
  struct MeshRange {
    GLsizei count = 0;
    size_t firstIndexByte = 0;
  };
  struct ParticleVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
  };
  /// What an instanced draw takes per mesh, as the vertex shader reads it.
  struct Instance {
    float model[16];
    float normal[12];  // the normal matrix's columns; their w hold the mode and the tiling
    float color[4];
    float scale[3];
  };
  /// A mesh to draw; keys equal but for the distance (mesh, texture, winding) share a draw.
  struct DrawItem {
    uint64_t key;
    Instance instance;
  };
  struct MeshUniforms {
    GLint viewProjection;
    GLint towardsLight, lightColor, skyAmbient, groundAmbient, shadowStrength, shadowMatrix;
    GLint cameraPosition, fogColor, fogRange, albedo, shadowMap, shadowExtent;
  };

  void BuildMeshes();
  void SetUpParticleBuffer();
  void Collect(const GameObject& object);
  void SetUpShadowMap(int size);
  void DrawShadowMap(const Camera& camera, float renderScale);
  void DrawMeshes(const Matrix4x4& viewProjection, const Camera& camera, bool translucent);
  void DrawSky(const Matrix4x4& viewProjection, const Camera& camera);
  void DrawParticles(const Matrix4x4& viewProjection, const Camera& camera);
  void AddParticleQuads(const ParticleSystem& system, Vector3 right, Vector3 up);
  void AddItem(const MeshRenderer& mesh, const Matrix4x4& model, bool withTexture);
  void DrawItems(bool sort, bool depthOnly);
  static void PointInstanceAttributes(size_t offset);
  static void CullForShadow(bool plane);
  GLuint TextureFor(const MeshRenderer& mesh);
  /// The image of a mesh's texture file: the one ReadTextures read, else read now; null, after
  /// a warning, when it does not decode.
  std::shared_ptr<Texture> ReadTexture(const MeshRenderer& mesh);

  GlProgram meshProgram_;
  MeshUniforms mesh_{};
  GlVertexArray meshArray_;
  GlBuffer meshVertices_;
  GlBuffer meshIndices_;
  GlBuffer instanceBuffer_;
  size_t instanceBufferBytes_ = 0;
  std::array<MeshRange, 4> ranges_{};
  std::array<MeshRange, 4> coarseRanges_{};  // for the shadow map, where outlines are all it keeps

  GlProgram depthProgram_;
  GLint depthViewProjection_;
  GlFramebuffer shadowFramebuffer_;
  GlTexture shadowMap_;
  int shadowMapStorage_ = 0;  // the texture's side
  // The side of the square at the texture's corner drawn into: the storage's, or less for a
  // view drawn below full scale, so that a new scale makes no new texture.
  int shadowMapSize_ = 0;
  Matrix4x4 shadowMatrix_{1.0f};

  GlProgram skyProgram_;
  GLint skyInverseViewProjection_, skyCameraPosition_, skyTop_, skyHorizon_;
  GlVertexArray skyArray_;

  GlTexture white_;
  // Mesh textures by asset path; a file that does not decode maps to the white texture.
  std::unordered_map<std::string, GlTexture> textures_;
  // Images ReadTextures read, by asset path, until their first draw uploads them.
  std::unordered_map<std::string, std::shared_ptr<Texture>> texturesRead_;

  GlProgram particleProgram_;
  GLint particleViewProjection_;
  GlVertexArray particleArray_;
  GlBuffer particleBuffer_;
  size_t particleBufferBytes_ = 0;

  const WorldLighting* lighting_ = nullptr;
  Vector3 eye_{0, 0, 0};
  std::vector<const MeshRenderer*> meshes_;
  std::vector<DrawItem> items_;
  std::vector<Instance> instances_;
  std::vector<const ParticleSystem*> particleSystems_;
  std::vector<ParticleVertex> particleVertices_;
};

}  // namespace rs
