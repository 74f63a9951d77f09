#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "game/combat/CollisionDetector.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/Fields.h"

namespace rs::test {
namespace {

using nlohmann::json;

/// Detectors and unit cube colliders built in code; the detectors look at layer 8 unless told
/// otherwise, and every report is written down by collider name.
class CollisionDetectorTest : public ::testing::Test {
 protected:
  CollisionDetector& Detector(json fields, Vector3 position = {0, 0, 0}, Vector3 euler = {0, 0, 0},
                              Vector3 scale = {1, 1, 1}) {
    if (!fields.contains("layerMask")) fields["layerMask"] = {8};
    auto object = engine.CreateDetached("Detector");
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetEulerAngles(euler);
    object->GetTransform().SetLocalScale(scale);
    auto& detector = object->AddComponent<CollisionDetector>();
    SetFields(detector, fields);  // before Awake makes the result buffer
    engine.AddToScene(std::move(object));
    detector.OnDetectCollision.Add([this](GameObject& o) { reports.push_back(o.Name()); });
    detector.OnDetectNothing.Add([this] { reports.push_back("nothing"); });
    return detector;
  }
  GameObject& Cube(const std::string& name, Vector3 position, int layer = 8) {
    GameObject& cube = engine.CreateObject(name);
    cube.SetLayer(layer);
    cube.GetTransform().SetPosition(position);
    cube.AddComponent<BoxCollider>();
    return cube;
  }
  /// One frame; what the detectors reported in it.
  std::vector<std::string> Frame() {
    reports.clear();
    engine.Step(0.02f);
    return reports;
  }

  Engine engine;
  std::vector<std::string> reports;
};

using Reports = std::vector<std::string>;

TEST_F(CollisionDetectorTest, ReportsEveryOverlapEveryFrameOnItsLayersAndNothingWhenEmpty) {
  auto& detector = Detector({{"size", {2, 2, 2}}, {"centerOffset", {0, 0, 2}}});
  Cube("Inside", {0, 0, 3});
  Cube("OtherLayer", {0, 0, 2}, 3);
  GameObject& leaving = Cube("NearFace", {0, 0, 0.6f});  // reaches just into the box
  Cube("Beyond", {0, 0, 5});
  for (int frame = 0; frame < 2; ++frame) {
    const Reports got = Frame();
    EXPECT_EQ(got.size(), 2u);
    EXPECT_NE(std::find(got.begin(), got.end(), "Inside"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "NearFace"), got.end());
  }
  EXPECT_TRUE(detector.detectPlayer);
  EXPECT_TRUE(detector.DetectedCollision());
  leaving.GetTransform().SetPosition({0, 0, -5});
  engine.Find("Inside")->SetActive(false);
  EXPECT_EQ(Frame(), Reports{"nothing"});
  EXPECT_FALSE(detector.detectPlayer);
  EXPECT_FALSE(detector.DetectedCollision());
  for (const auto& entry : detector.CollisionResults()) EXPECT_FALSE(entry);
}

TEST_F(CollisionDetectorTest, TheBufferLengthCapsTheReportsAndZeroReportsNothing) {
  Detector({{"size", {4, 4, 4}}, {"resultLength", 0}});
  for (int i = 0; i < 3; ++i) Cube("Cube" + std::to_string(i), {float(i) - 1, 0, 0});
  EXPECT_EQ(Frame(), Reports{"nothing"});
  Detector({{"size", {4, 4, 4}}, {"resultLength", 2}});
  const Reports got = Frame();
  EXPECT_EQ(got.size(), 3u);  // nothing from the first, two of the three from the second
  EXPECT_EQ(got.front(), "nothing");
}

struct MaskCase {
  const char* name;
  json shape;
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class DetectorMaskTest : public CollisionDetectorTest,
                         public ::testing::WithParamInterface<MaskCase> {
 protected:
  /// A detector of the case's shape with the given mask, over cubes at its centre on layers 0,
  /// 3 and 8; what it reports in one frame.
  Reports SeenWith(json mask) {
    json fields = GetParam().shape;
    fields["layerMask"] = std::move(mask);
    Detector(fields);
    for (int layer : {0, 3, 8}) Cube("Layer" + std::to_string(layer), {0, 0, 0}, layer);
    Reports got = Frame();
    std::sort(got.begin(), got.end());
    return got;
  }
};

TEST_P(DetectorMaskTest, SeesOnlyTheLayersOfItsMask) {
  EXPECT_EQ(SeenWith({8}), Reports{"Layer8"});
}

TEST_P(DetectorMaskTest, SeesEveryLayerItNames) {
  EXPECT_EQ(SeenWith({0, 8}), (Reports{"Layer0", "Layer8"}));
}

TEST_P(DetectorMaskTest, TheDefaultEmptyMaskSeesNothing) {
  EXPECT_EQ(SeenWith(json::array()), Reports{"nothing"});
}

INSTANTIATE_TEST_SUITE_P(Shapes, DetectorMaskTest,
                         ::testing::Values(MaskCase{"Box", {{"size", {4, 4, 4}}}},
                                           MaskCase{"Sphere",
                                                    {{"shape", "Sphere"}, {"radius", 2}}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShapeCase {
  const char* name;
  json fields;
  Vector3 euler, scale;
  Vector3 cube;  // the centre of a cube of side 0.2 that may lie in the query area
  bool seen;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class DetectorShapeTest : public CollisionDetectorTest,
                          public ::testing::WithParamInterface<ShapeCase> {};

// The box turns and scales with its object; the sphere's radius scales with the x scale only.
TEST_P(DetectorShapeTest, TheQueryAreaFollowsTheObject) {
  const ShapeCase& c = GetParam();
  Detector(c.fields, {0, 0, 0}, c.euler, c.scale);
  Cube("Probe", c.cube).GetTransform().SetLocalScale({0.2f, 0.2f, 0.2f});
  EXPECT_EQ(Frame(), c.seen ? Reports{"Probe"} : Reports{"nothing"});
}

const json kLongBox = {{"size", {6, 1, 1}}};
const json kSphere = {{"shape", "Sphere"}, {"radius", 1}};

INSTANTIATE_TEST_SUITE_P(
    Areas, DetectorShapeTest,
    ::testing::Values(
        ShapeCase{"BoxAlongX", kLongBox, {0, 0, 0}, {1, 1, 1}, {2.5f, 0, 0}, true},
        ShapeCase{"BoxTurnedAway", kLongBox, {0, 90, 0}, {1, 1, 1}, {2.5f, 0, 0}, false},
        ShapeCase{"BoxTurned", kLongBox, {0, 90, 0}, {1, 1, 1}, {0, 0, -2.5f}, true},
        ShapeCase{"BoxScaled", kLongBox, {0, 0, 0}, {2, 1, 1}, {5.5f, 0, 0}, true},
        ShapeCase{"BoxOffsetTurns",
                  {{"size", {1, 1, 1}}, {"centerOffset", {0, 0, 3}}},
                  {0, 90, 0},
                  {1, 1, 1},
                  {3, 0, 0},
                  true},
        ShapeCase{"Sphere", kSphere, {0, 0, 0}, {1, 1, 1}, {1.5f, 0, 0}, false},
        ShapeCase{"SphereScaledX", kSphere, {0, 0, 0}, {2, 1, 1}, {1.5f, 0, 0}, true},
        ShapeCase{"SphereScaledYZ", kSphere, {0, 0, 0}, {1, 2, 2}, {0, 1.5f, 0}, false},
        ShapeCase{"UnknownShape",
                  {{"shape", 7}, {"size", {4, 4, 4}}, {"radius", 4}},
                  {0, 0, 0},
                  {1, 1, 1},
                  {0, 0, 0},
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionDetectorTest, AnInactiveDetectorRaisesNothingAndKeepsItsLastResult) {
  auto& detector = Detector({{"size", {2, 2, 2}}});
  GameObject& cube = Cube("Cube", {0, 0, 0});
  EXPECT_EQ(Frame(), Reports{"Cube"});
  detector.GetGameObject().SetActive(false);
  cube.GetTransform().SetPosition({10, 0, 0});
  EXPECT_TRUE(Frame().empty());
  EXPECT_TRUE(detector.detectPlayer);
  EXPECT_TRUE(detector.DetectedCollision());
  detector.GetGameObject().SetActive(true);
  EXPECT_EQ(Frame(), Reports{"nothing"});
}

// The box collider test is strict (a point on a face is outside); the detector's own box test
// counts faces as inside, skips axes it is not asked about, and CheckInsideDetector takes the
// box axis-aligned in world space whatever the object's rotation.
TEST_F(CollisionDetectorTest, ContainmentTestsTreatFacesAndRotationAsDocumented) {
  GameObject& boxObject = Cube("Box", {10, 0, 0});
  boxObject.GetTransform().SetLocalScale({2, 2, 2});
  const auto& box = *boxObject.GetComponent<BoxCollider>();
  EXPECT_TRUE(CollisionDetector::PointInOABB({10.9f, 0.9f, -0.9f}, box));
  EXPECT_FALSE(CollisionDetector::PointInOABB({11, 0, 0}, box));  // on a face
  EXPECT_FALSE(CollisionDetector::PointInOABB({11.1f, 0, 0}, box));

  // Turned 90 degrees about Y: its 4-unit x extent lies along world z.
  auto& d = Detector({{"size", {4, 2, 2}}, {"centerOffset", {1, 0, 0}}}, {0, 0, 0}, {0, 90, 0});
  EXPECT_TRUE(d.PointInOABB({0, 0, -3}, true, true, true));  // on the face, local x = 3
  EXPECT_FALSE(d.PointInOABB({0, 0, -3.1f}, true, true, true));
  EXPECT_TRUE(d.PointInOABB({0, 0, -3.1f}, false, true, true));  // x is not asked about
  EXPECT_TRUE(d.PointInOABB({50, 50, 50}, false, false, false));
  // World-aligned: centre (1, 0, 0), x from -1 to 3, z from -1 to 1.
  EXPECT_TRUE(d.CheckInsideDetector({3, 1, 1}, true, true, true));  // a corner
  EXPECT_FALSE(d.CheckInsideDetector({0, 0, -3}, true, true, true));
  EXPECT_TRUE(d.CheckInsideDetector({0, 0, -3}, true, true, false));
}

TEST_F(CollisionDetectorTest, ListenerNumberCountsEveryListenerOfAnEvent) {
  auto& d = Detector({{"size", {1, 1, 1}}});  // one listener on each event from the fixture
  d.OnDetectCollision.Add([](GameObject&) {});
  EXPECT_EQ(CollisionDetector::GetListenerNumber(d.OnDetectCollision), 2);
  EXPECT_EQ(CollisionDetector::GetListenerNumber(d.OnDetectNothing), 1);
}

}  // namespace
}  // namespace rs::test
