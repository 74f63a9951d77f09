#include "platform/backends/sdl/BuiltinMeshes.h"

#include <cmath>
#include <numbers>

namespace rs {

namespace {

/// Divisions of a round solid: segments around the y axis, rings from the equator to a pole.
/// Both coarse counts keep a vertex at every quarter turn, so the extents stay exact.
struct Division {
  int segments;
  int halfRings;
};
constexpr Division kFullDivision{24, 8};
constexpr Division kCoarseDivision{12, 4};
constexpr float kRadius = 0.5f;

/// Rings of a sphere of radius 0.5 from the south pole to the north pole, with the northern
/// half raised by `halfGap` and the southern half lowered by it (a capsule's cylinder between).
MeshData RoundSolid(float halfGap, MeshDetail detail) {
  const auto [segments, halfRings] = detail == MeshDetail::Coarse ? kCoarseDivision : kFullDivision;
  MeshData mesh;
  // Each half has its own equator ring, so the cylinder between them gets flat side normals.
  const int rings = 2 * (halfRings + 1);
  for (int ring = 0; ring < rings; ++ring) {
    const bool north = ring > halfRings;
    const int step = north ? ring - 1 : ring;  // latitude steps from the south pole
    const float latitude =
        std::numbers::pi_v<float> * (static_cast<float>(step) / (2 * halfRings) - 0.5f);
    const float y = std::sin(latitude);
    const float across = std::cos(latitude);
    for (int s = 0; s <= segments; ++s) {
      const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / segments;
      const Vector3 normal(across * std::cos(angle), y, across * std::sin(angle));
      Vector3 position = normal * kRadius;
      position.y += north ? halfGap : -halfGap;
      mesh.vertices.push_back({position, normal});
    }
  }
  const int columns = segments + 1;
  for (int ring = 0; ring + 1 < rings; ++ring)
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<uint16_t>(ring * columns + s);
      const auto b = static_cast<uint16_t>(a + 1);
      const auto c = static_cast<uint16_t>(a + columns);
      const auto d = static_cast<uint16_t>(c + 1);
      // Up the rings crossed with along the angle points out, so (a, c, b) winds outward.
      mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
    }
  return mesh;
}

void AddQuad(MeshData& mesh, Vector3 normal, Vector3 u, Vector3 v) {
  const auto first = static_cast<uint16_t>(mesh.vertices.size());
  const Vector3 centre = normal * 0.5f;
  for (Vector3 corner : {centre - u - v, centre + u - v, centre + u + v, centre - u + v})
    mesh.vertices.push_back({corner, normal});
  // u x v is along the normal, so (0, 1, 2) and (0, 2, 3) wind outward.
  mesh.indices.insert(mesh.indices.end(),
                      {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                       first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)});
}

}  // namespace

MeshData BuiltinMeshes::Build(MeshType type, MeshDetail detail) {
  switch (type) {
    case MeshType::Sphere:
      return Sphere(detail);
    case MeshType::Capsule:
      return Capsule(detail);
    case MeshType::Plane:
      return Plane();
    case MeshType::Cube:
      break;
  }
  return Cube();
}

MeshData BuiltinMeshes::Cube() {
  MeshData mesh;
  const Vector3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
  AddQuad(mesh, {1, 0, 0}, y, z);
  AddQuad(mesh, {-1, 0, 0}, z, y);
  AddQuad(mesh, {0, 1, 0}, z, x);
  AddQuad(mesh, {0, -1, 0}, x, z);
  AddQuad(mesh, {0, 0, 1}, x, y);
  AddQuad(mesh, {0, 0, -1}, y, x);
  return mesh;
}

MeshData BuiltinMeshes::Sphere(MeshDetail detail) { return RoundSolid(0, detail); }

MeshData BuiltinMeshes::Capsule(MeshDetail detail) { return RoundSolid(0.5f, detail); }

MeshData BuiltinMeshes::Plane() {
  MeshData mesh;
  AddQuad(mesh, {0, 1, 0}, {0, 0, 0.5f}, {0.5f, 0, 0});
  for (MeshVertex& v : mesh.vertices) v.position.y = 0;
  return mesh;
}

}  // namespace rs
