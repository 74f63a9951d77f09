#include "platform/backends/sdl/SceneRenderer.h"

#include "platform/backends/sdl/Gl.h"

#include "platform/input/Camera.h"

namespace rs {

void SceneRenderer::Draw(Engine& engine, int width, int height) {
  glViewport(0, 0, width, height);
  const Camera* camera = Camera::Main();
  const Color background = camera ? camera->BackgroundColor() : Color::Black();
  glClearColor(background.r, background.g, background.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (camera && !world_) world_.emplace();
  if (framesDrawn_++ == 0) {
    // The textures are read before the user interface is brought up to date, as drawing the
    // scene first would, so that what either logs comes in the same order.
    if (camera) world_->ReadTextures(engine, *camera);
    canvases_.Collect(engine);
    if (camera && !canvases_.CoversScreen()) world_->Draw(engine, *camera);
  } else {
    if (camera) world_->Draw(engine, *camera);
    canvases_.Collect(engine);
  }
  canvases_.Draw();
}

}  // namespace rs
