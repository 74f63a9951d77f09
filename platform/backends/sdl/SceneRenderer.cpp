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
  // The textures are read before the user interface is brought up to date, as drawing the scene
  // first would, so that what either logs comes in the same order; the interface is gathered
  // before the scene is drawn, to know whether it hides the scene.
  if (camera) world_->ReadTextures(engine, *camera);
  canvases_.Collect(engine);
  const bool drawWorld = camera && (!canvases_.CoversScreen() || (!first && !worldDrawn_));
  worldDrawn_ = worldDrawn_ || drawWorld;
  drewWorld_ = drawWorld;
  const PixelSize viewport{width, height};
  const PixelSize worldSize = drawWorld ? WorldSize(viewport, worldScale) : viewport;
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  const bool offscreen = drawWorld && (worldSize != viewport || !HasDepthBuffer(target));
  if (drawWorld && worldSize != viewport) belowFullScaleDrawn_ = true;
  if (drawWorld && !first && !belowFullScaleDrawn_)
    WarmBelowFullScale(engine, *camera, target, viewport);
  BeginWorld(camera, viewport, worldSize, offscreen);
  if (drawWorld) world_->Draw(engine, *camera, worldScale);
  if (offscreen) EndWorld(target, viewport);
  canvases_.Draw();
}

void SceneRenderer::WarmBelowFullScale(Engine& engine, const Camera& camera, GLint target,
                                       PixelSize viewport) {
  // The driver builds the shaders a part of the frames reads and writes, and the filtered
  // stretch, when it first meets them: here, under the full-scale picture drawn over it next,
  // rather than in the frame in which the scale first steps down.
  constexpr float kScale = 0.5f;
  BeginWorld(&camera, viewport, WorldSize(viewport, kScale), true);
  world_->Draw(engine, camera, kScale);
  EndWorld(target, viewport);
  belowFullScaleDrawn_ = true;
}

bool SceneRenderer::HasDepthBuffer(GLint framebuffer) {
  GLint type = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER,
                                        framebuffer == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT,
                                        GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  return type != GL_NONE;
}

void SceneRenderer::BeginWorld(const Camera* camera, PixelSize viewport, PixelSize worldSize,
                               bool offscreen) {
  // The frame off screen keeps the viewport's size whatever the scale, so a new scale makes no
  // new buffers; only its part at the scale is cleared and drawn.
  if (offscreen) worldTarget_.Bind(worldSize, viewport);
  glViewport(0, 0, worldSize.width, worldSize.height);
  const Color background = camera ? camera->BackgroundColor() : Color::Black();
  glClearColor(background.r, background.g, background.b, 1);
  glDepthMask(GL_TRUE);
  const bool part = offscreen && worldSize != viewport;
  if (part) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, worldSize.width, worldSize.height);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (part) glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::EndWorld(GLint target, PixelSize viewport) {
  if (worldTarget_.Size() != viewport) ViewStretch::ExtendEdges(worldTarget_);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  stretch_.Draw(worldTarget_, viewport);
}

}  // namespace rs
