#include "platform/backends/sdl/SceneRenderer.h"

#include "platform/backends/sdl/Gl.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Camera.h"

namespace rs {

PixelSize SceneRenderer::WorldSize(PixelSize viewport, float worldScale) {
  if (!(worldScale < 1)) return viewport;
  const float scale = std::max(worldScale, 0.0f);
  const auto side = [scale](int full) {
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(full) * scale)), 1, full);
  };
  return {side(viewport.width), side(viewport.height)};
}

void SceneRenderer::Draw(Engine& engine, int width, int height, float worldScale) {
  const Camera* camera = Camera::Main();
  if (camera && !world_) world_.emplace();
  const bool first = framesDrawn_++ == 0;
  if (first) {
    // The textures are read before the user interface is brought up to date, as drawing the
    // scene first would, so that what either logs comes in the same order.
    if (camera) world_->ReadTextures(engine, *camera);
    canvases_.Collect(engine);
  }
  const bool drawWorld = camera && !(first && canvases_.CoversScreen());
  const PixelSize viewport{width, height};
  const PixelSize worldSize = drawWorld ? WorldSize(viewport, worldScale) : viewport;
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  BeginWorld(camera, viewport, worldSize);
  if (drawWorld) world_->Draw(engine, *camera, worldScale);
  if (worldSize != viewport) EndWorld(target, viewport);
  if (!first) canvases_.Collect(engine);
  canvases_.Draw();
}

void SceneRenderer::BeginWorld(const Camera* camera, PixelSize viewport, PixelSize worldSize) {
  if (worldSize != viewport) worldTarget_.Bind(worldSize);
  glViewport(0, 0, worldSize.width, worldSize.height);
  const Color background = camera ? camera->BackgroundColor() : Color::Black();
  glClearColor(background.r, background.g, background.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::EndWorld(GLint target, PixelSize viewport) const {
  const PixelSize size = worldTarget_.Size();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, worldTarget_.Framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
  glBlitFramebuffer(0, 0, size.width, size.height, 0, 0, viewport.width, viewport.height,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, viewport.width, viewport.height);
}

}  // namespace rs
