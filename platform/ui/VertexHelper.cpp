/*
 * Collects a mesh as a vertex list and an index list that refers to it, and can flatten both into
 * a plain triangle stream and take such a stream back.
 */
#include "platform/ui/VertexHelper.h"

namespace rs {

void VertexHelper::Clear() {
  vertices_.clear();
  indices_.clear();
}

void VertexHelper::AddTriangle(int a, int b, int c) {
  indices_.push_back(static_cast<uint32_t>(a));
  indices_.push_back(static_cast<uint32_t>(b));
  indices_.push_back(static_cast<uint32_t>(c));
}

void VertexHelper::AddUIVertexQuad(std::span<const UIVertex, 4> quad) {
  // Taken before the corners are added, so the indices count from this quad's own first vertex.
  const int first = CurrentVertCount();
  for (const UIVertex& v : quad) vertices_.push_back(v);
  AddTriangle(first, first + 1, first + 2);
  AddTriangle(first + 3, first, first + 2);
}

void VertexHelper::AddUIVertexTriangleStream(std::span<const UIVertex> stream) {
  // One or two vertices left over at the end are dropped.
  const size_t triangles = stream.size() / 3;
  for (size_t i = 0; i < triangles * 3; ++i) {
    indices_.push_back(static_cast<uint32_t>(vertices_.size()));
    vertices_.push_back(stream[i]);
  }
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  for (uint32_t index : indices_) stream.push_back(vertices_[index]);
}

}  // namespace rs
