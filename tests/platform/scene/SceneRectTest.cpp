#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/MathFields.h"
#include "tests/platform/scene/SceneTestSupport.h"

namespace rs::scenetest {
namespace {

/// Stands in for the UI's RectTransform where that is not registered (yet).
class TestRect : public Transform {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};
  static void Reflect(FieldList<TestRect>& f) {
    f.Field("anchorMin", &TestRect::anchorMin);
    f.Field("anchorMax", &TestRect::anchorMax);
    f.Field("pivot", &TestRect::pivot);
    f.Field("anchoredPosition", &TestRect::anchoredPosition);
    f.Field("sizeDelta", &TestRect::sizeDelta);
  }
};

const char* const kRectScene = R"json({"format": 1,
  "templates": {"Button": {"name": "Button", "rect": {"sizeDelta": [200, 80], "pivot": [0, 1]},
                           "children": [{"name": "Label", "rect": {"anchorMin": [0, 0],
                                                                   "anchorMax": [1, 1]}}]}},
  "objects": [
    {"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                               "anchoredPosition": [10, 20], "sizeDelta": [-40, -60],
                               "rotation": [0, 0, 90], "scale": [2, 2, 1]},
     "children": [{"name": "Ok", "instance": "Button", "rect": {"anchoredPosition": [5, 6]}},
                  {"name": "Rotated", "instance": "Button", "rect": {"rotation": [0, 0, 45]}}]}
  ]})json";

class SceneRectTest : public testing::Test {
 protected:
  void SetUp() override { RegisterTestComponents(); }
  SceneFiles files;
  Engine engine;
};

TEST_F(SceneRectTest, RectMakesTheTransformARectangularElementOfTheRegisteredType) {
  const bool standIn = ComponentRegistry::Find("RectTransform") == nullptr;
  if (standIn) ComponentRegistry::Register<TestRect>("RectTransform");
  const ComponentType* rectType = ComponentRegistry::Find("RectTransform");
  const auto path = files.Write("scene.json", kRectScene);
  SceneLoader::Load(engine, path, files.Assets(), ApplySceneSettings);

  GameObject* panel = engine.Find("Panel");
  ASSERT_NE(panel, nullptr);
  for (const char* name : {"Panel", "Panel/Ok", "Panel/Ok/Label", "Panel/Rotated"})
    EXPECT_EQ(engine.Find(name)->GetTransform().Type(), rectType) << name;
  Transform& t = panel->GetTransform();
  EXPECT_NEAR(t.LocalEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(t.LocalScale(), Vector3(2, 2, 1));
  EXPECT_NEAR(engine.Find("Panel/Rotated")->GetTransform().LocalEulerAngles().z, 45, 1e-3);
  if (!standIn) return;  // the real element's members are the UI's to test

  auto& rect = static_cast<TestRect&>(t);
  EXPECT_EQ(rect.anchorMax, Vector2(1, 1));
  EXPECT_EQ(rect.anchoredPosition, Vector2(10, 20));
  EXPECT_EQ(rect.sizeDelta, Vector2(-40, -60));
  // An instance's rect replaces the keys it gives and keeps the template's others.
  auto& ok = static_cast<TestRect&>(engine.Find("Panel/Ok")->GetTransform());
  EXPECT_EQ(ok.anchoredPosition, Vector2(5, 6));
  EXPECT_EQ(ok.sizeDelta, Vector2(200, 80));
  EXPECT_EQ(ok.pivot, Vector2(0, 1));
  auto& label = static_cast<TestRect&>(engine.Find("Panel/Ok/Label")->GetTransform());
  EXPECT_EQ(label.anchorMax, Vector2(1, 1));
  EXPECT_EQ(static_cast<TestRect&>(engine.Find("Panel/Rotated")->GetTransform()).sizeDelta,
            Vector2(200, 80));
}

TEST_F(SceneRectTest, AnInstanceOfARectangularTemplateTakesRectNotTransform) {
  if (!ComponentRegistry::Find("RectTransform"))
    ComponentRegistry::Register<TestRect>("RectTransform");
  const auto path = files.Write("scene.json", R"json({
    "templates": {"Button": {"name": "Button", "rect": {}}},
    "objects": [{"instance": "Button", "transform": {"position": [1, 2, 0]}}]})json");
  EXPECT_EQ(LoadError(engine, path, files.Assets()),
            path.string() +
                ": /objects/0/transform: the copy of template \"Button\" is a "
                "rectangular element: give \"rect\", not \"transform\"");
}

TEST_F(SceneRectTest, RectKeysAreTheElementsFields) {
  if (!ComponentRegistry::Find("RectTransform"))
    ComponentRegistry::Register<TestRect>("RectTransform");
  const auto path = files.Write(
      "scene.json", R"json({"objects": [{"name": "A", "rect": {"position": [0, 0, 0]}}]})json");
  EXPECT_EQ(LoadError(engine, path, files.Assets()),
            path.string() + ": /objects/0/rect/position: unknown field \"position\"");
}

}  // namespace
}  // namespace rs::scenetest
