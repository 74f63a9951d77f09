#include "platform/backends/sdl/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <stdexcept>

#include "platform/backends/sdl/BuiltinMeshes.h"
#include "platform/backends/sdl/WorldShaders.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/WorldLighting.h"
#include "platform/ui/Texture.h"

namespace rs {

namespace {

// Sunlight from above, a little to the right and from behind the usual camera.
const Vector3 kTowardsLight = glm::normalize(Vector3(0.35f, 1.0f, -0.55f));

constexpr MeshType kMeshTypes[] = {MeshType::Cube, MeshType::Sphere, MeshType::Capsule,
                                   MeshType::Plane};

// A 16-bit index reaches this many vertices of the shared mesh buffer.
constexpr size_t kMaxIndexedVertices = 65536;
constexpr int kMinShadowMapSize = 64;
// Draw keys: plane (bit 50), mirrored (49), texture (24-47), mesh type (16-23), distance (0-15);
// meshes whose keys agree above the distance share a draw.
constexpr int kBatchShift = 16;
constexpr int kPlaneBit = 50;
constexpr int kMirroredBit = 49;
constexpr GLint kAlbedoUnit = 0;
constexpr GLint kShadowUnit = 1;
enum MeshMode : GLint { kPlainLight = 0, kLit = 1, kUnlit = 2 };

void SetFloatAttribute(GLuint index, GLint size, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
}

void SetColor3(GLint location, Color c) { glUniform3f(location, c.r, c.g, c.b); }

/// Whether a model matrix keeps some volume: a flat (or not finite) one draws nothing.
bool HasVolume(const glm::mat3& linear) { return std::fabs(glm::determinant(linear)) > 1e-12f; }

/// The radius of the sphere round each built-in mesh's origin that holds it, at scale 1.
float MeshRadius(MeshType type) {
  switch (type) {
    case MeshType::Sphere:
      return 0.5f;
    case MeshType::Capsule:
      return 1.0f;
    case MeshType::Plane:
      return 0.7072f;
    case MeshType::Cube:
      break;
  }
  return 0.8661f;
}

/// The six planes of a view-projection's clip volume, each (normal, distance) with the inside
/// on the positive side.
std::array<glm::vec4, 6> ClipPlanes(const Matrix4x4& m) {
  const glm::mat4 t = glm::transpose(m);
  std::array<glm::vec4, 6> planes{t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                  t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  return planes;
}

/// The sphere round a mesh placed by `model` that holds it: centre in xyz, radius in w.
glm::vec4 BoundingSphere(const Matrix4x4& model, MeshType type) {
  const float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                                glm::length(Vector3(model[2]))});
  return {Vector3(model[3]), MeshRadius(type) * scale};
}

/// Whether a mesh placed by `model` may show inside the clip volume of `planes`: its bounding
/// sphere is not wholly outside any of them.
bool MayShow(const std::array<glm::vec4, 6>& planes, const Matrix4x4& model, MeshType type) {
  const glm::vec4 sphere = BoundingSphere(model, type);
  for (const glm::vec4& p : planes)
    if (glm::dot(Vector3(p), Vector3(sphere)) + p.w < -sphere.w) return false;
  return true;
}

/// Whether a mesh placed by `model` may cast a shadow into the clip volume of `planes` under
/// light shining along `direction`: its bounding sphere, swept along the light, is not wholly
/// outside any of them. Outside a plane the light does not lead back across, it stays outside.
bool MayShadow(const std::array<glm::vec4, 6>& planes, Vector3 direction, const Matrix4x4& model,
               MeshType type) {
  const glm::vec4 sphere = BoundingSphere(model, type);
  for (const glm::vec4& p : planes)
    if (glm::dot(Vector3(p), Vector3(sphere)) + p.w < -sphere.w &&
        glm::dot(Vector3(p), direction) <= 0)
      return false;
  return true;
}

void UploadRgba(GLuint texture, int width, int height, const void* pixels) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The nearest mip level, filtered: a third of the texel reads of blending two levels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glGenerateMipmap(GL_TEXTURE_2D);
}

/// Writes `bytes` into the bound array buffer, which grows to twice the need when it is too
/// small (`capacity`, its size now), so steady frames only rewrite it.
void UploadStream(const void* data, size_t bytes, size_t& capacity) {
  if (bytes > capacity) {
    capacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

WorldRenderer::WorldRenderer()
    : meshProgram_("mesh", world_shaders::kMeshVertexShader, world_shaders::kMeshFragmentShader),
      depthProgram_("shadow depth", world_shaders::kDepthVertexShader,
                    world_shaders::kDepthFragmentShader),
      depthViewProjection_(depthProgram_.Uniform("lightViewProjection")),
      skyProgram_("sky", world_shaders::kSkyVertexShader, world_shaders::kSkyFragmentShader),
      skyInverseViewProjection_(skyProgram_.Uniform("inverseViewProjection")),
      skyCameraPosition_(skyProgram_.Uniform("cameraPosition")),
      skyTop_(skyProgram_.Uniform("topColor")),
      skyHorizon_(skyProgram_.Uniform("horizonColor")),
      particleProgram_("particle", world_shaders::kParticleVertexShader,
                       world_shaders::kParticleFragmentShader),
      particleViewProjection_(particleProgram_.Uniform("viewProjection")) {
  const GlProgram& p = meshProgram_;
  mesh_ = {p.Uniform("viewProjection"), p.Uniform("towardsLight"),   p.Uniform("lightColor"),
           p.Uniform("skyAmbient"),     p.Uniform("groundAmbient"),  p.Uniform("shadowStrength"),
           p.Uniform("shadowMatrix"),   p.Uniform("cameraPosition"), p.Uniform("fogColor"),
           p.Uniform("fogRange"),       p.Uniform("albedo"),         p.Uniform("shadowMap"),
           p.Uniform("shadowExtent")};
  meshProgram_.Use();
  glUniform1i(mesh_.albedo, kAlbedoUnit);
  glUniform1i(mesh_.shadowMap, kShadowUnit);
  glUseProgram(0);
  const uint8_t white[4] = {255, 255, 255, 255};
  UploadRgba(white_.Name(), 1, 1, white);
  BuildMeshes();
  SetUpParticleBuffer();
  SetUpShadowMap(kMinShadowMapSize);
  // Room for a busy stage from the start, so a rare peak of bursts does not grow them mid-play.
  meshes_.reserve(1024);
  items_.reserve(4096);
  instances_.reserve(4096);
  particleSystems_.reserve(256);
  particleVertices_.reserve(6 * 2048);
}

void WorldRenderer::BuildMeshes() {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;
  for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse})
    for (MeshType type : kMeshTypes) {
      const MeshData mesh = BuiltinMeshes::Build(type, detail);
      auto& ranges = detail == MeshDetail::Full ? ranges_ : coarseRanges_;
      MeshRange& range = ranges[static_cast<size_t>(type)];
      range.count = static_cast<GLsizei>(mesh.indices.size());
      range.firstIndexByte = indices.size() * sizeof(uint16_t);
      // The indices point into the one shared buffer: OpenGL ES 3.0 draws have no base vertex.
      const size_t base = vertices.size();
      vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
      for (const uint16_t index : mesh.indices)
        indices.push_back(static_cast<uint16_t>(base + index));
    }
  if (vertices.size() > kMaxIndexedVertices)
    throw std::logic_error("the built-in meshes have more vertices than 16-bit indices reach");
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
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.Name());
  for (GLuint index = 2; index <= 10; ++index) {
    glEnableVertexAttribArray(index);
    glVertexAttribDivisor(index, 1);
  }
  PointInstanceAttributes(0);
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

void WorldRenderer::SetUpShadowMap(int size) {
  shadowMapStorage_ = shadowMapSize_ = size;
  glBindTexture(GL_TEXTURE_2D, shadowMap_.Name());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Filtered comparisons: the hardware blends four depth tests, softening the shadow's edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The frame may be drawn into a framebuffer of its own (a screenshot): it stays bound.
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_.Name());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_.Name(), 0);
  const GLenum noColour = GL_NONE;
  glDrawBuffers(1, &noColour);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

Matrix4x4 WorldRenderer::ViewProjection(const Camera& camera) {
  return camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
}

void WorldRenderer::Draw(Engine& engine, const Camera& camera, float renderScale) {
  lighting_ = nullptr;
  meshes_.clear();
  particleSystems_.clear();
  for (const auto& root : engine.Roots())
    if (root->ActiveInHierarchy()) Collect(*root);

  eye_ = camera.GetTransform().Position();
  const bool shadows = lighting_ && lighting_->Shadows() && lighting_->ShadowStrength() > 0;
  if (shadows) DrawShadowMap(camera, renderScale);

  const Matrix4x4 viewProjection = ViewProjection(camera);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  DrawMeshes(viewProjection, camera, false);
  if (lighting_) DrawSky(viewProjection, camera);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawMeshes(viewProjection, camera, true);
  DrawParticles(viewProjection, camera);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0 + kAlbedoUnit);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void WorldRenderer::Collect(const GameObject& object) {
  for (const auto& component : object.Components()) {
    if (!component->Enabled()) continue;
    if (auto* mesh = dynamic_cast<const MeshRenderer*>(component.get()))
      meshes_.push_back(mesh);
    else if (auto* particles = dynamic_cast<const ParticleSystem*>(component.get());
             particles && particles->IsAlive())
      particleSystems_.push_back(particles);
    else if (auto* lighting = dynamic_cast<const WorldLighting*>(component.get());
             lighting && !lighting_)
      lighting_ = lighting;
  }
  for (const auto& child : object.Children())
    if (child->ActiveSelf()) Collect(*child);
}

void WorldRenderer::DrawShadowMap(const Camera& camera, float renderScale) {
  const int storage =
      std::clamp(lighting_->ShadowMapSize(), kMinShadowMapSize, WorldLighting::kMaxShadowMapSize);
  if (storage != shadowMapStorage_) SetUpShadowMap(storage);
  shadowMapSize_ = storage;
  if (renderScale < 1)
    shadowMapSize_ =
        std::max(kMinShadowMapSize,
                 static_cast<int>(std::lround(static_cast<float>(storage) * renderScale)));
  const Vector3 direction = lighting_->LightDirection();
  const float reach = std::max(lighting_->ShadowDistance(), 1.0f);

  // A square of 2 x reach across the light, centred ahead of the camera, its centre moved in
  // whole texels so the shadows' edges stand still as the camera rides.
  const Vector3 up = std::fabs(direction.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  const Matrix4x4 lightView = glm::lookAt(Vector3(0), direction, up);
  const Transform& eye = camera.GetTransform();
  const Vector3 centre = eye.Position() + eye.Forward() * (reach * 0.8f);
  Vector3 c = Vector3(lightView * glm::vec4(centre, 1.0f));
  const float texel = 2 * reach / static_cast<float>(shadowMapSize_);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const Matrix4x4 lightProjection = glm::ortho(c.x - reach, c.x + reach, c.y - reach, c.y + reach,
                                               -c.z - 3 * reach, -c.z + 3 * reach);
  const Matrix4x4 lightViewProjection = lightProjection * lightView;
  // Onto the part of the texture drawn into, which is all of it at full scale.
  const float part = static_cast<float>(shadowMapSize_) / static_cast<float>(shadowMapStorage_);
  const Vector3 half(0.5f * part, 0.5f * part, 0.5f);
  const Matrix4x4 toTexture =
      glm::translate(Matrix4x4(1.0f), half) * glm::scale(Matrix4x4(1.0f), half);
  shadowMatrix_ = toTexture * lightViewProjection;

  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_.Name());
  glViewport(0, 0, shadowMapSize_, shadowMapSize_);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // A part is cleared one texel wider, which its filtered edge reads: nothing casts there.
  const bool whole = shadowMapSize_ == shadowMapStorage_;
  if (!whole) {
    const int cleared = std::min(shadowMapSize_ + 1, shadowMapStorage_);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, cleared, cleared);
  }
  glClear(GL_DEPTH_BUFFER_BIT);
  if (!whole) glDisable(GL_SCISSOR_TEST);
  // Casters are pushed back a little so a lit face does not shadow itself.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  depthProgram_.Use();
  glUniformMatrix4fv(depthViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  const std::array<glm::vec4, 6> planes = ClipPlanes(lightViewProjection);
  // Only shadows that can fall where the camera looks are worth drawing.
  const std::array<glm::vec4, 6> viewPlanes = ClipPlanes(ViewProjection(camera));
  items_.clear();
  for (const MeshRenderer* mesh : meshes_) {
    if (mesh->Unlit() || mesh->GetColor().a < 1) continue;
    const Matrix4x4& model = mesh->GetTransform().LocalToWorldMatrix();
    if (!HasVolume(glm::mat3(model)) || !MayShow(planes, model, mesh->Mesh()) ||
        !MayShadow(viewPlanes, direction, model, mesh->Mesh()))
      continue;
    AddItem(*mesh, model, false);
  }
  DrawItems(true, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void WorldRenderer::DrawMeshes(const Matrix4x4& viewProjection, const Camera& camera,
                               bool translucent) {
  meshProgram_.Use();
  if (lighting_) {
    const Vector3 towardsLight = -lighting_->LightDirection();
    glUniform3fv(mesh_.towardsLight, 1, glm::value_ptr(towardsLight));
    SetColor3(mesh_.lightColor, lighting_->LightColor());
    SetColor3(mesh_.skyAmbient, lighting_->SkyAmbient());
    SetColor3(mesh_.groundAmbient, lighting_->GroundAmbient());
    const bool shadows = lighting_->Shadows();
    glUniform1f(mesh_.shadowStrength,
                shadows ? std::clamp(lighting_->ShadowStrength(), 0.f, 1.f) : 0.0f);
    glUniformMatrix4fv(mesh_.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
    const float part = static_cast<float>(shadowMapSize_) / static_cast<float>(shadowMapStorage_);
    glUniform2f(mesh_.shadowExtent, part, part);
    const Vector3 eye = camera.GetTransform().Position();
    glUniform3fv(mesh_.cameraPosition, 1, glm::value_ptr(eye));
    SetColor3(mesh_.fogColor, lighting_->FogColor());
    const float span = lighting_->FogEnd() - lighting_->FogStart();
    const bool fog = lighting_->Fog() && span > 0;
    glUniform2f(mesh_.fogRange, lighting_->FogStart(), fog ? 1.0f / span : 0.0f);
  } else {
    glUniform3fv(mesh_.towardsLight, 1, glm::value_ptr(kTowardsLight));
    glUniform1f(mesh_.shadowStrength, 0.0f);
  }
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.Name());
  glActiveTexture(GL_TEXTURE0 + kAlbedoUnit);
  glUniformMatrix4fv(mesh_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  const std::array<glm::vec4, 6> planes = ClipPlanes(viewProjection);
  items_.clear();
  for (const MeshRenderer* mesh : meshes_) {
    const Color color = mesh->GetColor();
    if ((color.a < 1) != translucent || color.a <= 0) continue;
    const Matrix4x4& model = mesh->GetTransform().LocalToWorldMatrix();
    if (!HasVolume(glm::mat3(model)) || !MayShow(planes, model, mesh->Mesh())) continue;
    AddItem(*mesh, model, true);
  }
  // Translucent meshes keep their order, so they blend as authored; only neighbours share a draw.
  DrawItems(!translucent, false);
}

void WorldRenderer::AddItem(const MeshRenderer& mesh, const Matrix4x4& model, bool withTexture) {
  const glm::mat3 linear(model);
  const bool mirrored = glm::determinant(linear) < 0;
  const auto type = static_cast<uint64_t>(mesh.Mesh()) & 0xff;
  const uint64_t texture = withTexture ? TextureFor(mesh) & 0xffffffu : 0;
  // Sorted by this key, the big ground planes come last and each draw's meshes nearest first,
  // so the depth test spares shading the pixels that nearer meshes cover.
  const bool plane = mesh.Mesh() == MeshType::Plane;
  const float distance = glm::length(Vector3(model[3]) - eye_);
  const auto depth = static_cast<uint64_t>(std::clamp(distance * 64.0f, 0.0f, 65535.0f));
  DrawItem item;
  item.key = (plane ? uint64_t{1} << kPlaneBit : 0) | (mirrored ? uint64_t{1} << kMirroredBit : 0) |
             texture << 24 | type << 16 | depth;
  Instance& in = item.instance;
  std::copy_n(glm::value_ptr(model), 16, in.model);
  const glm::mat3 normal = glm::inverseTranspose(linear);
  const float mode = mesh.Unlit() ? kUnlit : (lighting_ ? kLit : kPlainLight);
  const float extra[3] = {mode, mesh.TextureTiling(), 0};
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) in.normal[c * 4 + r] = normal[c][r];
    in.normal[c * 4 + 3] = extra[c];
  }
  const Color color = mesh.GetColor();
  in.color[0] = color.r, in.color[1] = color.g, in.color[2] = color.b, in.color[3] = color.a;
  for (int c = 0; c < 3; ++c) in.scale[c] = glm::length(linear[c]);
  items_.push_back(item);
}

void WorldRenderer::DrawItems(bool sort, bool depthOnly) {
  if (items_.empty()) return;
  if (sort)
    std::sort(items_.begin(), items_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
  instances_.clear();
  for (const DrawItem& item : items_) instances_.push_back(item.instance);
  glBindVertexArray(meshArray_.Name());
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.Name());
  UploadStream(instances_.data(), instances_.size() * sizeof(Instance), instanceBufferBytes_);
  GLuint bound = 0;
  for (size_t first = 0; first < items_.size();) {
    const uint64_t key = items_[first].key >> kBatchShift;
    size_t end = first + 1;
    while (end < items_.size() && items_[end].key >> kBatchShift == key) ++end;
    PointInstanceAttributes(first * sizeof(Instance));
    // A mirroring transform turns the winding round.
    glFrontFace((key >> (kMirroredBit - kBatchShift)) & 1 ? GL_CCW : GL_CW);
    if (depthOnly) CullForShadow((key >> (kPlaneBit - kBatchShift)) & 1);
    const auto texture = static_cast<GLuint>((key >> 8) & 0xffffffu);
    if (!depthOnly && texture != bound) {
      glBindTexture(GL_TEXTURE_2D, texture);
      bound = texture;
    }
    const auto type = static_cast<size_t>(key & 0xff);
    const auto& ranges = depthOnly ? coarseRanges_ : ranges_;
    const MeshRange& range = ranges[type < ranges.size() ? type : 0];
    glDrawElementsInstanced(GL_TRIANGLES, range.count, GL_UNSIGNED_SHORT,
                            reinterpret_cast<const void*>(range.firstIndexByte),
                            static_cast<GLsizei>(end - first));
    first = end;
  }
  glFrontFace(GL_CW);
  glBindVertexArray(0);
}

void WorldRenderer::CullForShadow(bool plane) {
  // The depth test keeps only a closed solid's faces towards the light, so those turned away
  // are left out before they cost anything; a plane casts with both. The light's view does not
  // mirror as the camera's does, so with clockwise front faces the turned-away ones are "front".
  if (plane) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
  }
}

void WorldRenderer::PointInstanceAttributes(size_t offset) {
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + offsetof(Instance, model) +
                                                        column * 4 * sizeof(float)));
  for (GLuint column = 0; column < 3; ++column)
    glVertexAttribPointer(6 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + offsetof(Instance, normal) +
                                                        column * 4 * sizeof(float)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset + offsetof(Instance, color)));
  glVertexAttribPointer(10, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset + offsetof(Instance, scale)));
}

GLuint WorldRenderer::TextureFor(const MeshRenderer& mesh) {
  const AssetFile& file = mesh.TextureFile();
  if (file.Empty()) return white_.Name();
  auto found = textures_.find(file.path);
  if (found == textures_.end()) {
    found = textures_.emplace(file.path, GlTexture()).first;
    const std::shared_ptr<Texture> image = ReadTexture(mesh);
    if (image) {
      UploadRgba(found->second.Name(), image->Width(), image->Height(), image->Pixels().data());
    } else {
      found->second = GlTexture();
      const uint8_t white[4] = {255, 255, 255, 255};
      UploadRgba(found->second.Name(), 1, 1, white);
    }
  }
  return found->second.Name();
}

std::shared_ptr<Texture> WorldRenderer::ReadTexture(const MeshRenderer& mesh) {
  const AssetFile& file = mesh.TextureFile();
  if (auto read = texturesRead_.find(file.path); read != texturesRead_.end()) {
    std::shared_ptr<Texture> image = std::move(read->second);
    texturesRead_.erase(read);
    return image;
  }
  std::shared_ptr<Texture> image = Texture::LoadFile(file.file);
  if (!image)
    Log::Warning("MeshRenderer on " + mesh.GetGameObject().Path() + ": texture \"" + file.path +
                 "\" is not a PNG or JPEG image; drawn without it");
  return image;
}

void WorldRenderer::ReadTextures(Engine& engine, const Camera& camera) {
  lighting_ = nullptr;
  meshes_.clear();
  particleSystems_.clear();
  for (const auto& root : engine.Roots())
    if (root->ActiveInHierarchy()) Collect(*root);
  // The meshes DrawMeshes gives a texture, in its order.
  const std::array<glm::vec4, 6> planes = ClipPlanes(ViewProjection(camera));
  for (bool translucent : {false, true}) {
    for (const MeshRenderer* mesh : meshes_) {
      const Color color = mesh->GetColor();
      if ((color.a < 1) != translucent || color.a <= 0 || mesh->TextureFile().Empty()) continue;
      const Matrix4x4& model = mesh->GetTransform().LocalToWorldMatrix();
      if (!HasVolume(glm::mat3(model)) || !MayShow(planes, model, mesh->Mesh())) continue;
      const std::string& path = mesh->TextureFile().path;
      if (!textures_.contains(path) && !texturesRead_.contains(path))
        texturesRead_.emplace(path, ReadTexture(*mesh));
    }
  }
}

void WorldRenderer::DrawSky(const Matrix4x4& viewProjection, const Camera& camera) {
  glDisable(GL_CULL_FACE);  // the triangle winds whichever way the camera's handedness turns it
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  skyProgram_.Use();
  const Matrix4x4 inverse = glm::inverse(viewProjection);
  glUniformMatrix4fv(skyInverseViewProjection_, 1, GL_FALSE, glm::value_ptr(inverse));
  const Vector3 eye = camera.GetTransform().Position();
  glUniform3fv(skyCameraPosition_, 1, glm::value_ptr(eye));
  SetColor3(skyTop_, lighting_->SkyTopColor());
  SetColor3(skyHorizon_, lighting_->SkyHorizonColor());
  glBindVertexArray(skyArray_.Name());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
}

void WorldRenderer::DrawParticles(const Matrix4x4& viewProjection, const Camera& camera) {
  particleVertices_.clear();
  const Transform& eye = camera.GetTransform();
  for (const ParticleSystem* system : particleSystems_)
    AddParticleQuads(*system, eye.Right(), eye.Up());
  if (particleVertices_.empty()) return;

  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.Name());
  UploadStream(particleVertices_.data(), particleVertices_.size() * sizeof(ParticleVertex),
               particleBufferBytes_);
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
