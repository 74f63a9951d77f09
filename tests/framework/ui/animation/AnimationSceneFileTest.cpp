/*
 * Loads a small UI scene from JSON text and checks that the animations authored in it run without
 * any test code starting them. Loading enables the panel and the caption, so their first values
 * are already applied when the test reads them. The engine is then stepped past both durations,
 * and a third object, whose component refers to the panel by its scene path, plays the slide
 * backwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/ui/FrameworkUiComponents.h"
#include "framework/ui/animation/UIAnimation.h"
#include "framework/ui/animation/UIFadeAnimation.h"
#include "platform/core/Engine.h"
#include "platform/scene/EngineComponents.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"

namespace rs {
namespace {

// A panel that slides in when shown, a caption that fades in, and a reverser of the slide.
constexpr const char* kScene = R"({
  "format": 1,
  "objects": [
    {
      "name": "Canvas",
      "rect": {},
      "components": [{"type": "Canvas"}],
      "children": [
        {
          "name": "Panel",
          "rect": {"anchoredPosition": [0, 0]},
          "components": [
            {"type": "UIMoveAnimation", "animateOnEnable": true, "animTime": 0.5,
             "useRealTime": false, "moveToInitPos": true, "deltaPos": [0, -200],
             "animCurve": "linear"}
          ]
        },
        {
          "name": "Caption",
          "rect": {},
          "components": [
            {"type": "CanvasGroup"},
            {"type": "UIFadeAnimation", "animateOnEnable": true, "animTime": 0.5,
             "startFromTransparent": true, "repeatNum": 1}
          ]
        },
        {
          "name": "Back",
          "rect": {},
          "components": [{"type": "UIAnimationReverser", "animations": [{"ref": "Canvas/Panel"}]}]
        }
      ]
    }
  ]
})";

TEST(AnimationSceneFile, ScenesAuthorTheAnimations) {
  // Registration comes before the load because the JSON names its component types as strings.
  RegisterUiComponents();
  RegisterFrameworkUiComponents();
  Engine engine;
  const std::filesystem::path assets = std::filesystem::path(RS_SOURCE_DIR) / "assets";
  SceneLoader::LoadText(engine, kScene, assets / "scenes" / "animated.json", assets,
                        ApplySceneSettings);
  RectTransform& panel = *RectTransform::Of(engine.Find("Canvas/Panel")->GetTransform());
  auto& group = *engine.Find("Canvas/Caption")->GetComponent<CanvasGroup>();
  EXPECT_EQ(panel.AnchoredPosition(), Vector2(0, 200));  // started on enable
  EXPECT_EQ(group.Alpha(), 0);
  // 0.75 s covers both 0.5 s runs. The slide shows 200, 100 and 0 and then rests in the third
  // frame.
  for (int i = 0; i < 3; ++i) engine.Step(0.25f);
  EXPECT_EQ(panel.AnchoredPosition(), Vector2(0, 0));
  EXPECT_EQ(group.Alpha(), 1);
  // The reverser runs the panel's own move from 0 back to 200, so two quarter-second frames are
  // enough.
  engine.Find("Canvas/Back")->GetComponent<UIAnimationReverser>()->StartAnimation();
  for (int i = 0; i < 2; ++i) engine.Step(0.25f);
  EXPECT_EQ(panel.AnchoredPosition(), Vector2(0, 200));
}

}  // namespace
}  // namespace rs
