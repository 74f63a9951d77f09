#pragma once

#include "platform/backends/sdl/Gl.h"

#include <vector>

#include "platform/backends/sdl/GlObject.h"
#include "platform/backends/sdl/GlProgram.h"
#include "platform/backends/sdl/TextureCache.h"

namespace rs {

class Canvas;
class Engine;
class Graphic;

/// Draws the user interface over the scene: every root canvas of an engine in drawing order,
/// each graphic's mesh (its own quads, text glyphs, shadows and other mesh-modifier output) in
/// screen pixels, tinted and faded by its element groups, sampling its texture (plain white
/// when it has none). Consecutive graphics on one texture share a draw call; the buffers are
/// kept, so a steady frame allocates nothing.
class CanvasRenderer {
 public:
  /// Needs a current GL context; throws std::runtime_error when the shaders do not build.
  CanvasRenderer();

  /// Brings the canvases of `engine` up to date and gathers what they show, for Draw.
  void Collect(Engine& engine);
  /// True when what Collect gathered hides everything under it: an untextured graphic, opaque
  /// at every corner, whose quad spans the whole screen (the start-up logo's backdrop, a
  /// screen-wide dialog's).
  bool CoversScreen() const { return coversScreen_; }
  /// Draws what Collect gathered over what is drawn: from the last graphic that covers the
  /// screen on, as what is under it would not show.
  void Draw();

 private:
  struct Vertex {
    float x, y;
    float u, v;
    float r, g, b, a;
  };
  struct Batch {
    GLuint texture;
    GLint first;
    GLsizei count;
  };

  void AddGraphic(Graphic& graphic);
  /// Whether vertices from `first` on are an opaque, untextured quad over the whole screen.
  bool IsScreenCover(size_t first, GLuint texture) const;
  void Upload();

  GlProgram program_;
  GLint screenSize_;
  GlVertexArray vertexArray_;
  GlBuffer buffer_;
  size_t bufferBytes_ = 0;
  TextureCache textures_;
  std::vector<Canvas*> roots_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  bool coversScreen_ = false;
  GLint coverFirst_ = 0;  // the first vertex of the last graphic covering the screen
};

}  // namespace rs
