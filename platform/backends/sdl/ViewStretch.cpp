#include "platform/backends/sdl/ViewStretch.h"

#include <algorithm>

namespace rs {

namespace {

// Two triangles over the viewport; the texture coordinates run over the part drawn.
constexpr const char* kVertexShader = R"(
uniform vec2 partOfStorage;
out vec2 vUv;
const vec2 corners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(0.0, 1.0),
                                vec2(0.0, 1.0), vec2(1.0, 0.0), vec2(1.0, 1.0));
void main() {
  vec2 corner = corners[gl_VertexID];
  vUv = corner * partOfStorage;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A sample and nothing else: the form llvmpipe's linear path recognises.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
uniform sampler2D picture;
out vec4 fragColor;
void main() { fragColor = texture(picture, vUv); }
)";

}  // namespace

ViewStretch::ViewStretch()
    : program_("view stretch", kVertexShader, kFragmentShader),
      partOfStorage_(program_.Uniform("partOfStorage")) {
  program_.Use();
  glUniform1i(program_.Uniform("picture"), 0);
}

void ViewStretch::ExtendEdges(const OffscreenTarget& target) {
  const PixelSize part = target.Size();
  const PixelSize storage = target.StorageSize();
  glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer());
  // Source and destination do not overlap, as a blit within one framebuffer needs.
  if (part.width < storage.width)
    glBlitFramebuffer(part.width - 1, 0, part.width, part.height, part.width, 0, part.width + 1,
                      part.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  const int width = std::min(part.width + 1, storage.width);
  if (part.height < storage.height)
    glBlitFramebuffer(0, part.height - 1, width, part.height, 0, part.height, width,
                      part.height + 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void ViewStretch::Draw(const OffscreenTarget& target, PixelSize viewport) {
  const PixelSize part = target.Size();
  const PixelSize storage = target.StorageSize();
  const GLint filter = part == viewport ? GL_NEAREST : GL_LINEAR;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, target.ColorTexture());
  // The GL does nothing for a filter the texture has already.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glViewport(0, 0, viewport.width, viewport.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  program_.Use();
  glUniform2f(partOfStorage_, static_cast<float>(part.width) / static_cast<float>(storage.width),
              static_cast<float>(part.height) / static_cast<float>(storage.height));
  glBindVertexArray(vertexArray_.Name());
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace rs
