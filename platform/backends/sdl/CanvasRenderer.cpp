#include "platform/backends/sdl/CanvasRenderer.h"

#include <cstddef>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/device/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"

namespace rs {

namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = uv;
  vColor = color;
  gl_Position = vec4(position / screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Textures are stored top row first while v = 0 is their bottom row, hence 1 - v.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D image;
out vec4 fragColor;
void main() { fragColor = vColor * texture(image, vec2(vUv.x, 1.0 - vUv.y)); }
)";

/// The shared pointer behind a graphic's texture for the graphics the toolkit has, so the
/// cache can tell a texture from a later one at the same address.
std::shared_ptr<const Texture> SharedTexture(const Graphic& graphic) {
  if (auto* text = dynamic_cast<const Text*>(&graphic))
    return text->GetFont() ? text->GetFont()->MaterialTexture() : nullptr;
  if (auto* image = dynamic_cast<const Image*>(&graphic))
    return image->GetSprite() ? image->GetSprite()->GetTexture() : nullptr;
  if (auto* raw = dynamic_cast<const RawImage*>(&graphic)) return raw->GetTexture();
  return nullptr;
}

}  // namespace

CanvasRenderer::CanvasRenderer()
    : program_("canvas", kVertexShader, kFragmentShader),
      screenSize_(program_.Uniform("screenSize")) {
  program_.Use();
  glUniform1i(program_.Uniform("image"), 0);
  glBindVertexArray(vertexArray_.Name());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.Name());
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
}

void CanvasRenderer::Draw(Engine& engine) {
  Canvas::UpdateCanvases();
  Canvas::GetRootCanvases(engine, roots_);
  vertices_.clear();
  batches_.clear();
  for (Canvas* canvas : roots_)
    for (Graphic* graphic : canvas->Graphics()) AddGraphic(*graphic);
  textures_.EndFrame();
  if (vertices_.empty()) return;
  Upload();

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha over alpha keeps the frame opaque where the scene was drawn.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(screenSize_, static_cast<float>(Screen::Width()),
              static_cast<float>(Screen::Height()));
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_.Name());
  for (const Batch& batch : batches_) {
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void CanvasRenderer::AddGraphic(Graphic& graphic) {
  const VertexHelper& mesh = graphic.GetMesh();
  if (mesh.CurrentIndexCount() == 0) return;
  const GLuint texture = textures_.Get(graphic.MainTexture(), SharedTexture(graphic));
  const auto first = static_cast<GLint>(vertices_.size());
  if (batches_.empty() || batches_.back().texture != texture)
    batches_.push_back({texture, first, 0});

  // Under a screen-space canvas, world positions are screen pixels.
  const Matrix4x4& toScreen = graphic.GetTransform().LocalToWorldMatrix();
  const Color tint = graphic.Tint() * Color{1, 1, 1, graphic.GroupAlpha()};
  const auto corners = mesh.Vertices();
  for (uint32_t index : mesh.Indices()) {
    if (index >= corners.size()) continue;
    const UIVertex& v = corners[index];
    const Vector4 p = toScreen * Vector4(v.position, 1);
    const Color c = v.color * tint;
    vertices_.push_back({p.x, p.y, v.uv0.x, v.uv0.y, c.r, c.g, c.b, c.a});
  }
  batches_.back().count += static_cast<GLsizei>(vertices_.size()) - first;
}

void CanvasRenderer::Upload() {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.Name());
  const size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > bufferBytes_) {
    bufferBytes_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
}

}  // namespace rs
