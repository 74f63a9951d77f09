/*
 * Checks how a button reacts to being pressed, lifted and held. The fixture builds the button with
 * its image and a shadow on a child first. The animation is added afterwards, because it takes the
 * shadow offsets to restore from what it finds at creation. Pointer handlers are called directly
 * and frames are stepped by hand, with scaled time paused so that any movement comes from real
 * time. Trace output is collected to check the vibration.
 */
#include "framework/ui/animation/UIButtonAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Shadow.h"
#include "tests/framework/ui/animation/AnimationTestScene.h"

namespace rs::animtest {
namespace {

/// Frames of 1/32 s of real time: a press reaches 0.1 s on its fourth resume.
constexpr float kPressFrame = 1.0f / 32;

/// A button with an image, a drop shadow on a child and the press animation, at the scene's
/// time scale 0 (the press runs on real time).
class ButtonTest : public testing::Test {
 protected:
  ButtonTest() {
    scene.engine.Time().SetTimeScale(0);
    RectTransform& element = scene.Element("Button");
    object = &element.GetGameObject();
    image = &object->AddComponent<Image>();
    button = &object->AddComponent<Button>();
    button->SetNormalColor(Color{1, 1, 1, 1});
    button->SetPressedColor(Color{0.5f, 0.5f, 0.5f, 1});
    GameObject& child = scene.Element("Face", {}, &element).GetGameObject();
    child.AddComponent<Image>();
    shadow = &child.AddComponent<Shadow>();
    shadow->SetEffectDistance({4, -4});
    // The sink is static state that captures this fixture, so it has to be removed before the
    // fixture goes away.
    Trace::SetSink([this](const std::string& line) { trace.push_back(line); });
  }
  ~ButtonTest() override { Trace::SetSink(nullptr); }

  // Each call adds another component, so a test calls it once and keeps the reference.
  UIButtonAnimation& Animation() {
    auto& animation = object->AddComponent<UIButtonAnimation>();
    animation.clickedShadowDist = {0, 0};
    return animation;
  }
  // Returns one scale more than `frames`, the first read right after the press. The button is left
  // pressed, so the caller decides when to lift.
  std::vector<float> PressFrames(UIButtonAnimation& animation, int frames) {
    PointerEventData data;
    animation.OnPointerDown(data);
    std::vector<float> scales{object->GetTransform().LocalScale().x};
    for (int i = 0; i < frames; ++i) {
      scene.engine.Step(kPressFrame);
      scales.push_back(object->GetTransform().LocalScale().x);
    }
    return scales;
  }

  AnimationScene scene;
  GameObject* object = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
  Shadow* shadow = nullptr;
  std::vector<std::string> trace;
};

TEST_F(ButtonTest, APressShrinksJustShortOfThePressedScaleAndLiftingRestores) {
  UIButtonAnimation& animation = Animation();
  EXPECT_EQ(animation.clickedScale, Vector3(0.95f));
  const auto scales = PressFrames(animation, 30);
  // A frame advances the 0.1 s press by 0.3125, which takes 0.05 * 0.3125 = 0.015625 off the
  // scale. The third frame stands at progress 0.9375. The fourth passes the end and writes
  // nothing, so the scale stays at 0.953125 and does not reach 0.95.
  const std::vector<float> expected{1, 0.984375f, 0.96875f, 0.953125f, 0.953125f};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(scales[i], expected[i], 1e-6f) << i;
  EXPECT_NEAR(scales.back(), 0.953125f, 1e-6f);
  EXPECT_NEAR(shadow->EffectDistance().x, 4 * (1 - 0.9375f), 1e-5f);
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_NE(trace[0].find(R"("ev":"vibrate","ms":30)"), std::string::npos) << trace[0];
  PointerEventData data;
  animation.OnPointerUp(data);
  // No frame is stepped after lifting, so the scale and the shadow are written back at once and
  // compare exactly.
  EXPECT_EQ(object->GetTransform().LocalScale(), Vector3(1));
  EXPECT_EQ(shadow->EffectDistance(), Vector2(4, -4));
}

TEST_F(ButtonTest, WithoutShadowAnimationOrSoundOnlyTheScaleMoves) {
  UIButtonAnimation& animation = Animation();
  animation.decreaseShadow = false;
  // This also silences the vibration, so the trace has to stay empty.
  animation.playButtonSound = false;
  PressFrames(animation, 2);
  EXPECT_EQ(shadow->EffectDistance(), Vector2(4, -4));
  // An offset that differs from the one at creation makes the write on lifting visible.
  shadow->SetEffectDistance({9, 9});
  PointerEventData data;
  animation.OnPointerUp(data);  // writes the initial offsets back anyway
  EXPECT_EQ(shadow->EffectDistance(), Vector2(4, -4));
  EXPECT_TRUE(trace.empty());
}

TEST_F(ButtonTest, TheHeldLookLastsUntilReleased) {
  UIButtonAnimation& animation = Animation();
  animation.StayClicked();
  EXPECT_EQ(image->GetColor(), button->PressedColor());
  PointerEventData data;
  animation.OnPointerUp(data);
  EXPECT_EQ(object->GetTransform().LocalScale(), Vector3(1));
  scene.engine.Step(kPressFrame);
  // Lifting the pointer restores the scale only until the next frame, because the held look is
  // applied again. It uses the exact 0.95, not the value at which a press stops.
  EXPECT_EQ(object->GetTransform().LocalScale(), Vector3(0.95f));
  animation.ReleaseClicked();
  // The color and scale are checked after one more frame has run.
  scene.engine.Step(kPressFrame);
  EXPECT_EQ(image->GetColor(), button->NormalColor());
  EXPECT_EQ(object->GetTransform().LocalScale(), Vector3(1));
}

TEST_F(ButtonTest, AShadowDestroyedAfterCreationIsSkipped) {
  UIButtonAnimation& animation = Animation();
  // From here the fixture's `shadow` pointer dangles and must not be used. The press and the lift
  // both have to get by without the shadow.
  scene.engine.DestroyImmediate(shadow->GetGameObject());
  PressFrames(animation, 2);
  PointerEventData data;
  animation.OnPointerUp(data);
  EXPECT_EQ(object->GetTransform().LocalScale(), Vector3(1));
}

}  // namespace
}  // namespace rs::animtest
