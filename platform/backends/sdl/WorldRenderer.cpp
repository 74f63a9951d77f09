#include "platform/backends/sdl/WorldRenderer.h"

#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/backends/sdl/BuiltinMeshes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace rs {

namespace {

constexpr const char* kMeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 modelViewProjection;
uniform mat3 normalMatrix;
out vec3 vNormal;
void main() {
  vNormal = normalMatrix * normal;
  gl_Position = modelViewProjection * vec4(position, 1.0);
}
)";

constexpr const char* kMeshFragmentShader = R"(#version 330 core
in vec3 vNormal;
uniform vec4 color;
uniform vec3 towardsLight;
out vec4 fragColor;
void main() {
  float diffuse = max(dot(normalize(vNormal), towardsLight), 0.0);
  fragColor = vec4(color.rgb * (0.45 + 0.55 * diffuse), color.a);
}
)";

constexpr const char* kParticleVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 corner;
layout(location = 2) in vec4 color;
uniform mat4 viewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = corner;
  vColor = color;
  gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// A soft disc inside the quad, so a burst reads as sparks rather than squares.
constexpr const char* kParticleFragmentShader = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float fade = 1.0 - smoothstep(0.55, 1.0, length(vCorner));
  if (fade <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * fade);
}
)";

// Sunlight from above, a little to the right and from behind the usual camera.
const Vector3 kTowardsLight = glm::normalize(Vector3(0.35f, 1.0f, -0.55f));

constexpr MeshType kMeshTypes[] = {MeshType::Cube, MeshType::Sphere, MeshType::Capsule,
                                   MeshType::Plane};

void SetFloatAttribute(GLuint index, GLint size, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
}

}  // namespace

WorldRenderer::WorldRenderer()
    : meshProgram_("mesh", kMeshVertexShader, kMeshFragmentShader),
      meshMvp_(meshProgram_.Uniform("modelViewProjection")),
      meshNormalMatrix_(meshProgram_.Uniform("normalMatrix")),
      meshColor_(meshProgram_.Uniform("color")),
      meshLight_(meshProgram_.Uniform("towardsLight")),
      particleProgram_("particle", kParticleVertexShader, kParticleFragmentShader),
      particleViewProjection_(particleProgram_.Uniform("viewProjection")) {
  BuildMeshes();
  SetUpParticleBuffer();
  // Room for a busy stage from the start, so a rare peak of bursts does not grow them mid-play.
  meshes_.reserve(1024);
  particleSystems_.reserve(256);
  particleVertices_.reserve(6 * 2048);
}

void WorldRenderer::BuildMeshes() {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;
  for (MeshType type : kMeshTypes) {
    const MeshData mesh = BuiltinMeshes::Build(type);
    MeshRange& range = ranges_[static_cast<size_t>(type)];
    range.count = static_cast<GLsizei>(mesh.indices.size());
    range.firstIndexByte = indices.size() * sizeof(uint16_t);
    range.baseVertex = static_cast<GLint>(vertices.size());
    vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    indices.insert(indices.end(), mesh.indices.begin(), mesh.indices.end());
  }
  glBindVertexArray(meshArray_.Name());
  glBindBuffer(GL_ARRAY_BUFFER, meshVertices_.Name());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIndices_.Name());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
               indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  SetFloatAttribute(0, 3, stride, offsetof(MeshVertex, position));
  SetFloatAttribute(1, 3, stride, offsetof(MeshVertex, normal));
  glBindVertexArray(0);
}

void WorldRenderer::SetUpParticleBuffer() {
  glBindVertexArray(particleArray_.Name());
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.Name());
  const auto stride = static_cast<GLsizei>(sizeof(ParticleVertex));
  SetFloatAttribute(0, 3, stride, offsetof(ParticleVertex, x));
  SetFloatAttribute(1, 2, stride, offsetof(ParticleVertex, u));
  SetFloatAttribute(2, 4, stride, offsetof(ParticleVertex, r));
  glBindVertexArray(0);
}

Matrix4x4 WorldRenderer::ViewProjection(const Camera& camera) {
  return camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
}

void WorldRenderer::Draw(Engine& engine, const Camera& camera) {
  meshes_.clear();
  particleSystems_.clear();
  for (const auto& root : engine.Roots())
    if (root->ActiveInHierarchy()) Collect(*root);

  const Matrix4x4 viewProjection = ViewProjection(camera);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  DrawMeshes(viewProjection, false);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawMeshes(viewProjection, true);
  DrawParticles(viewProjection, camera);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

void WorldRenderer::Collect(const GameObject& object) {
  for (const auto& component : object.Components()) {
    if (!component->Enabled()) continue;
    if (auto* mesh = dynamic_cast<const MeshRenderer*>(component.get()))
      meshes_.push_back(mesh);
    else if (auto* particles = dynamic_cast<const ParticleSystem*>(component.get());
             particles && particles->IsAlive())
      particleSystems_.push_back(particles);
  }
  for (const auto& child : object.Children())
    if (child->ActiveSelf()) Collect(*child);
}

void WorldRenderer::DrawMeshes(const Matrix4x4& viewProjection, bool translucent) {
  meshProgram_.Use();
  glUniform3fv(meshLight_, 1, glm::value_ptr(kTowardsLight));
  glBindVertexArray(meshArray_.Name());
  for (const MeshRenderer* mesh : meshes_) {
    const Color color = mesh->GetColor();
    if ((color.a < 1) != translucent || color.a <= 0) continue;
    const Matrix4x4& model = mesh->GetTransform().LocalToWorldMatrix();
    const glm::mat3 linear(model);
    const float determinant = glm::determinant(linear);
    if (!(std::fabs(determinant) > 1e-12f)) continue;  // squashed flat (or not finite): nothing
    // A mirroring transform turns the winding round.
    glFrontFace(determinant > 0 ? GL_CW : GL_CCW);
    const Matrix4x4 mvp = viewProjection * model;
    const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
    glUniformMatrix4fv(meshMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix3fv(meshNormalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(meshColor_, color.r, color.g, color.b, color.a);
    const auto type = static_cast<size_t>(mesh->Mesh());
    const MeshRange& range = ranges_[type < ranges_.size() ? type : 0];
    glDrawElementsBaseVertex(GL_TRIANGLES, range.count, GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(range.firstIndexByte), range.baseVertex);
  }
  glFrontFace(GL_CW);
  glBindVertexArray(0);
}

void WorldRenderer::DrawParticles(const Matrix4x4& viewProjection, const Camera& camera) {
  particleVertices_.clear();
  const Transform& eye = camera.GetTransform();
  for (const ParticleSystem* system : particleSystems_)
    AddParticleQuads(*system, eye.Right(), eye.Up());
  if (particleVertices_.empty()) return;

  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.Name());
  const size_t bytes = particleVertices_.size() * sizeof(ParticleVertex);
  if (bytes > particleBufferBytes_) {
    particleBufferBytes_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleBufferBytes_), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particleVertices_.data());
  glDisable(GL_CULL_FACE);
  particleProgram_.Use();
  glUniformMatrix4fv(particleViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glBindVertexArray(particleArray_.Name());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size()));
  glBindVertexArray(0);
}

void WorldRenderer::AddParticleQuads(const ParticleSystem& system, Vector3 right, Vector3 up) {
  static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (const Particle& p : system.Particles()) {
    const Vector3 halfRight = right * (p.size.x * 0.5f);
    const Vector3 halfUp = up * (p.size.y * 0.5f);
    for (const auto& corner : kCorners) {
      const Vector3 at = p.position + halfRight * corner[0] + halfUp * corner[1];
      particleVertices_.push_back(
          {at.x, at.y, at.z, corner[0], corner[1], p.color.r, p.color.g, p.color.b, p.color.a});
    }
  }
}

}  // namespace rs
