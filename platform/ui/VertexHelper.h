#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/ui/UIVertex.h"

namespace rs {

/// The mesh of one graphic while it is built: vertices and triangles. A quad's four corners are
/// given top-left, top-right, bottom-right, bottom-left and make the triangles (0, 1, 2) and
/// (3, 0, 2), so its six stream vertices start with its four corners in that order. Clearing
/// keeps the storage, so rebuilding a mesh of the same size allocates nothing.
class VertexHelper {
 public:
  /// Removes every vertex and triangle.
  void Clear();
  /// Vertices added so far.
  int CurrentVertCount() const { return static_cast<int>(vertices_.size()); }
  /// Triangle indices added so far, three per triangle.
  int CurrentIndexCount() const { return static_cast<int>(indices_.size()); }

  /// Adds one vertex; triangles name it by its index in order of adding.
  void AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }
  void AddVert(Vector3 position, Color color, Vector2 uv0) {
    vertices_.push_back({position, color, uv0});
  }
  /// Adds a triangle of three vertex indices already added.
  void AddTriangle(int a, int b, int c);
  /// Adds four corners (top-left, top-right, bottom-right, bottom-left) and their two
  /// triangles.
  void AddUIVertexQuad(std::span<const UIVertex, 4> quad);
  /// Adds a triangle stream: every three vertices are one triangle of their own.
  void AddUIVertexTriangleStream(std::span<const UIVertex> stream);
  /// Fills `stream` (cleared first) with the triangles' vertices, three per triangle, in
  /// triangle order: six per quad.
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;

  /// Reads or replaces vertex `index`.
  void PopulateUIVertex(UIVertex& vertex, int index) const { vertex = vertices_[index]; }
  void SetUIVertex(const UIVertex& vertex, int index) { vertices_[index] = vertex; }

  /// The vertices, for the drawing backend.
  std::span<const UIVertex> Vertices() const { return vertices_; }
  /// The triangles as vertex indices, three per triangle, for the drawing backend.
  std::span<const uint32_t> Indices() const { return indices_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace rs
