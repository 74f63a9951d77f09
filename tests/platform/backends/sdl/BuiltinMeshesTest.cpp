/*
 * Checks the generated meshes by their geometry, not by stored vertex lists. One table of cases
 * drives both parameterized tests: the first compares a mesh's bounding box with the expected
 * corners, the second compares the winding of its triangles with their vertex normals. A separate
 * test compares the index counts of the two detail levels.
 */
#include "platform/backends/sdl/BuiltinMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace rs {
namespace {

struct MeshCase {
  const char* name;
  MeshType type;
  Vector3 min;
  Vector3 max;
  MeshDetail detail = MeshDetail::Full;
};
// GoogleTest finds this overload by argument lookup and prints the case's name in failures, where
// it would otherwise dump the struct's bytes.
void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

class BuiltinMeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(BuiltinMeshTest, HasTheCollidersDefaultSizeAroundTheOrigin) {
  const MeshData mesh = BuiltinMeshes::Build(GetParam().type, GetParam().detail);
  ASSERT_FALSE(mesh.vertices.empty());
  // The bounds start inside out, so the first vertex replaces both; the check above rules out an
  // empty mesh, which would leave them so.
  Vector3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(lo[axis], GetParam().min[axis], 1e-5f) << "axis " << axis;
    EXPECT_NEAR(hi[axis], GetParam().max[axis], 1e-5f) << "axis " << axis;
  }
}

TEST_P(BuiltinMeshTest, EveryTriangleWindsOutwardAlongItsNormals) {
  const MeshData mesh = BuiltinMeshes::Build(GetParam().type, GetParam().detail);
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const MeshVertex& a = mesh.vertices.at(mesh.indices[i]);
    const MeshVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
    const MeshVertex& c = mesh.vertices.at(mesh.indices[i + 2]);
    // The cross product points to the side from which a, b, c run counter-clockwise, and its
    // length is twice the triangle's area, so it is near zero for a sliver.
    const Vector3 face = Cross(b.position - a.position, c.position - a.position);
    if (Magnitude(face) < 1e-6f) continue;  // a sliver at a pole (real faces are over 1e-3)
    // Only the sign counts, so the three normals are summed without being averaged.
    EXPECT_GT(Dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
  }
  for (const MeshVertex& v : mesh.vertices) EXPECT_NEAR(Magnitude(v.normal), 1, 1e-5f);
}

TEST(BuiltinMeshes, CoarseRoundSolidsHaveUnderAThirdOfTheTriangles) {
  for (MeshType type : {MeshType::Sphere, MeshType::Capsule}) {
    const size_t full = BuiltinMeshes::Build(type).indices.size();
    const size_t coarse = BuiltinMeshes::Build(type, MeshDetail::Coarse).indices.size();
    // Both counts are three indices per triangle, so their ratio is also that of the triangles.
    EXPECT_LE(coarse * 3, full);
  }
  EXPECT_EQ(BuiltinMeshes::Build(MeshType::Cube, MeshDetail::Coarse).indices,
            BuiltinMeshes::Cube().indices);
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, BuiltinMeshTest,
    ::testing::Values(MeshCase{"Cube", MeshType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      MeshCase{
                          "Sphere", MeshType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      MeshCase{"Capsule", MeshType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      MeshCase{"Plane", MeshType::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
                      MeshCase{"CoarseSphere",
                               MeshType::Sphere,
                               {-0.5f, -0.5f, -0.5f},
                               {0.5f, 0.5f, 0.5f},
                               MeshDetail::Coarse},
                      MeshCase{"CoarseCapsule",
                               MeshType::Capsule,
                               {-0.5f, -1, -0.5f},
                               {0.5f, 1, 0.5f},
                               MeshDetail::Coarse}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rs
