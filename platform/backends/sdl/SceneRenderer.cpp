#include "platform/backends/sdl/SceneRenderer.h"

#include <epoxy/gl.h>

#include "platform/input/Camera.h"

namespace rs {

void SceneRenderer::Draw(Engine& engine, int width, int height) {
  glViewport(0, 0, width, height);
  const Camera* camera = Camera::Main();
  const Color background = camera ? camera->BackgroundColor() : Color::Black();
  glClearColor(background.r, background.g, background.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  canvases_.Collect(engine);
  const bool hidden = framesDrawn_ == 0 && canvases_.CoversScreen();
  if (camera) {
    if (!world_) world_.emplace();
    if (hidden)
      world_->ReadTextures(engine, *camera);
    else
      world_->Draw(engine, *camera);
  }
  canvases_.Draw();
  ++framesDrawn_;
}

}  // namespace rs
