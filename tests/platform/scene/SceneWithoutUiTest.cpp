// A program that registers no engine components: "rect" has no rectangular element to make.
#include <gtest/gtest.h>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "tests/platform/scene/SceneTestSupport.h"

namespace rs::scenetest {
namespace {

TEST(SceneWithoutUiTest, RectFailsWhileNoRectangularElementIsRegistered) {
  ComponentRegistry::Register<Target>("Target");
  ASSERT_EQ(ComponentRegistry::Find("RectTransform"), nullptr);
  SceneFiles files;
  Engine engine;
  const auto path = files.Write("scene.json", R"json({"objects": [
    {"name": "A", "components": [{"type": "Target"}]},
    {"name": "B", "rect": {"sizeDelta": [1, 1]}}]})json");
  EXPECT_EQ(LoadError(engine, path, files.Assets()),
            path.string() + ": /objects/1/rect: rectangular elements are not available");
  EXPECT_TRUE(engine.Roots().empty());
}

}  // namespace
}  // namespace rs::scenetest
