#pragma once

namespace rs {

class VertexHelper;

/// Implemented by components that change a graphic's mesh before it is drawn; the graphic on
/// the same object calls every enabled modifier on its object, in component order, each time it
/// rebuilds its mesh.
class IMeshModifier {
 public:
  /// Receives the mesh as the graphic and the modifiers before this one left it; may change or
  /// add vertices and triangles.
  virtual void ModifyMesh(VertexHelper& vertexHelper) = 0;

 protected:
  ~IMeshModifier() = default;
};

}  // namespace rs
