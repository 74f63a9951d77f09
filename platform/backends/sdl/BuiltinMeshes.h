#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

/// One vertex of a built-in mesh: position and outward unit normal in the mesh's own space.
struct MeshVertex {
  Vector3 position{0, 0, 0};
  Vector3 normal{0, 1, 0};
};

/// A built-in mesh as triangles; each triangle (a, b, c) winds so that Cross(b - a, c - a)
/// points out of the solid.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;
};

/// How finely the round solids are divided: `Coarse` is for passes where only the outline at a
/// distance counts, such as casting shadows; the cube and the plane are the same at both.
enum class MeshDetail { Full, Coarse };

/// The shapes a MeshRenderer names, centred on the origin with the sizes of the colliders' own
/// defaults: Cube 1 x 1 x 1, Sphere of diameter 1, Capsule 2 tall along y with radius 0.5, and
/// Plane 1 x 1 in x and z facing +y.
class BuiltinMeshes {
 public:
  BuiltinMeshes() = delete;

  /// The mesh for `type`.
  static MeshData Build(MeshType type, MeshDetail detail = MeshDetail::Full);
  /// A cube of side 1 with a flat normal per face.
  static MeshData Cube();
  /// A sphere of diameter 1.
  static MeshData Sphere(MeshDetail detail = MeshDetail::Full);
  /// A capsule: a cylinder of radius 0.5 from y = -0.5 to 0.5 capped by half spheres.
  static MeshData Capsule(MeshDetail detail = MeshDetail::Full);
  /// A square of side 1 in the xz plane, seen from above.
  static MeshData Plane();
};

}  // namespace rs
