/*
 * Checks how the scene loader turns a "rect" block into a RectTransform, by writing JSON scenes to
 * a temporary folder and loading them into a fresh engine. One test loads a valid scene and reads
 * the values back through the created objects. The other two expect the load to fail and compare
 * the whole error text, which LoadError takes from the thrown SceneError.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/scene/SceneTestSupport.h"

namespace rs::scenetest {
namespace {

// Ok overrides only anchoredPosition and Rotated only rotation, so any other value read back from
// them must come from the Button template.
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
  // Has to precede every load: while no RectTransform is registered, a "rect" key makes the load
  // fail.
  void SetUp() override { RegisterTestComponents(); }
  // Declared before the engine, so the folder is deleted only after the engine is destroyed.
  SceneFiles files;
  Engine engine;
};

TEST_F(SceneRectTest, RectMakesTheTransformTheUisRectangularElement) {
  const auto path = files.Write("scene.json", kRectScene);
  SceneLoader::Load(engine, path, files.Assets(), ApplySceneSettings);

  GameObject* panel = engine.Find("Panel");
  ASSERT_NE(panel, nullptr);
  // A failed ASSERT ends the test here, before the rect helper below dereferences a null
  // RectTransform.
  for (const char* name : {"Panel", "Panel/Ok", "Panel/Ok/Label", "Panel/Rotated"})
    ASSERT_NE(RectTransform::Of(engine.Find(name)->GetTransform()), nullptr) << name;
  const auto rect = [&](const char* name) -> RectTransform& {
    return *RectTransform::Of(engine.Find(name)->GetTransform());
  };
  Transform& t = panel->GetTransform();
  EXPECT_NEAR(t.LocalEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(t.LocalScale(), Vector3(2, 2, 1));
  EXPECT_NEAR(rect("Panel/Rotated").LocalEulerAngles().z, 45, 1e-3);
  EXPECT_EQ(rect("Panel").AnchorMax(), Vector2(1, 1));
  EXPECT_EQ(rect("Panel").AnchoredPosition(), Vector2(10, 20));
  EXPECT_EQ(rect("Panel").SizeDelta(), Vector2(-40, -60));
  // An instance's rect replaces the keys it gives and keeps the template's others.
  EXPECT_EQ(rect("Panel/Ok").AnchoredPosition(), Vector2(5, 6));
  EXPECT_EQ(rect("Panel/Ok").SizeDelta(), Vector2(200, 80));
  EXPECT_EQ(rect("Panel/Ok").Pivot(), Vector2(0, 1));
  EXPECT_EQ(rect("Panel/Ok/Label").AnchorMax(), Vector2(1, 1));
  // Rotated gives neither key, so [200, 80] and [0, 1] are the template's.
  EXPECT_EQ(rect("Panel/Rotated").SizeDelta(), Vector2(200, 80));
  EXPECT_EQ(rect("Panel/Rotated").Pivot(), Vector2(0, 1));
}

TEST_F(SceneRectTest, AnInstanceOfARectangularTemplateTakesRectNotTransform) {
  const auto path = files.Write("scene.json", R"json({
    "templates": {"Button": {"name": "Button", "rect": {}}},
    "objects": [{"instance": "Button", "transform": {"position": [1, 2, 0]}}]})json");
  // The message holds the file path, then the JSON path of the offending key, with array indices
  // counted from 0.
  EXPECT_EQ(LoadError(engine, path, files.Assets()),
            path.string() +
                ": /objects/0/transform: the copy of template \"Button\" is a "
                "rectangular element: give \"rect\", not \"transform\"");
}

// A well-formed "position" is still refused inside "rect".
TEST_F(SceneRectTest, RectKeysAreTheElementsFields) {
  const auto path = files.Write(
      "scene.json", R"json({"objects": [{"name": "A", "rect": {"position": [0, 0, 0]}}]})json");
  EXPECT_EQ(LoadError(engine, path, files.Assets()),
            path.string() + ": /objects/0/rect/position: unknown field \"position\"");
}

}  // namespace
}  // namespace rs::scenetest
