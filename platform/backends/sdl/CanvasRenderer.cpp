#include "platform/backends/sdl/CanvasRenderer.h"

#include <algorithm>
#include <bit>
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

constexpr const char* kVertexShader = R"(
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
constexpr const char* kFragmentShader = R"(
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

void CanvasRenderer::Collect(Engine& engine) {
  Canvas::UpdateCanvases();
  Canvas::GetRootCanvases(engine, roots_);
  vertices_.clear();
  batches_.clear();
  coversScreen_ = false;
  coverFirst_ = 0;
  for (Canvas* canvas : roots_)
    for (Graphic* graphic : canvas->Graphics()) AddGraphic(*graphic);
  textures_.EndFrame();
}

void CanvasRenderer::Draw() {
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
    // An opaque cover leaves no pixel of what was drawn before it: at alpha 1 the blend
    // writes the cover's colour and alpha alone.
    const GLint first = std::max(batch.first, coverFirst_);
    const GLsizei count = batch.count - (first - batch.first);
    if (count <= 0) continue;
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, first, count);
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void CanvasRenderer::AddGraphic(Graphic& graphic) {
  const VertexHelper& mesh = graphic.GetMesh();
  if (mesh.CurrentIndexCount() == 0) return;
  const GLuint texture = textures_.Get(graphic.MainTexture(), SharedTexture(graphic));
  const auto first = static_cast<GLint>(vertices_.size());

  // Under a screen-space canvas, world positions are screen pixels.
  const Matrix4x4& toScreen = graphic.GetTransform().LocalToWorldMatrix();
  const Color tint = graphic.Tint() * Color{1, 1, 1, graphic.GroupAlpha()};
  const auto corners = mesh.Vertices();
  const auto indices = mesh.Indices();
  for (size_t i = 0; i + 3 <= indices.size(); i += 3) {
    if (indices[i] >= corners.size() || indices[i + 1] >= corners.size() ||
        indices[i + 2] >= corners.size())
      continue;
    bool seen = false;
    for (size_t k = i; k < i + 3; ++k) {
      const UIVertex& v = corners[indices[k]];
      const Vector4 p = toScreen * Vector4(v.position, 1);
      const Color c = v.color * tint;
      vertices_.push_back({p.x, p.y, v.uv0.x, v.uv0.y, c.r, c.g, c.b, c.a});
      seen = seen || !(c.a <= 0);
    }
    // Blended at no alpha anywhere, a triangle leaves every pixel as it was: a faded-out panel
    // costs no fill.
    if (!seen) vertices_.resize(vertices_.size() - 3);
  }
  const auto added = static_cast<GLsizei>(vertices_.size()) - first;
  if (added == 0) return;
  if (batches_.empty() || batches_.back().texture != texture)
    batches_.push_back({texture, first, 0});
  batches_.back().count += added;
  if (IsScreenCover(static_cast<size_t>(first), texture)) {
    coversScreen_ = true;
    coverFirst_ = first;
  }
}

bool CanvasRenderer::IsScreenCover(size_t first, GLuint texture) const {
  constexpr size_t kQuad = 6;  // two triangles
  if (vertices_.size() - first != kQuad || texture != textures_.White()) return false;
  const auto width = static_cast<float>(Screen::Width());
  const auto height = static_cast<float>(Screen::Height());
  // Every corner opaque and on or past the screen's edges, at two x and two y values only: an
  // upright rectangle holding the screen.
  float xs[2] = {vertices_[first].x, vertices_[first].x};
  float ys[2] = {vertices_[first].y, vertices_[first].y};
  for (size_t i = first; i < first + kQuad; ++i) {
    const Vertex& v = vertices_[i];
    if (!(v.a >= 1)) return false;
    xs[0] = std::min(xs[0], v.x), xs[1] = std::max(xs[1], v.x);
    ys[0] = std::min(ys[0], v.y), ys[1] = std::max(ys[1], v.y);
  }
  if (!(xs[0] <= 0 && xs[1] >= width && ys[0] <= 0 && ys[1] >= height)) return false;
  int corners[kQuad];
  for (size_t i = 0; i < kQuad; ++i) {
    const Vertex& v = vertices_[first + i];
    const bool right = v.x == xs[1], top = v.y == ys[1];
    if ((!right && v.x != xs[0]) || (!top && v.y != ys[0])) return false;
    corners[i] = (right ? 1 : 0) | (top ? 2 : 0);
  }
  // Each triangle is half the rectangle when it has three of its corners; the two halves make
  // it whole when the corners they lack are opposite (differing in both bits).
  auto lacking = [&](size_t triangle) {
    unsigned seen = 0;
    for (size_t k = 0; k < 3; ++k) seen |= 1u << corners[triangle * 3 + k];
    return std::popcount(seen) == 3 ? std::countr_zero(~seen & 15u) : -1;
  };
  const int a = lacking(0), b = lacking(1);
  return a >= 0 && b >= 0 && (a ^ b) == 3;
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
