/*
 * Feeds pointer presses, drags and releases to a joystick and reads back its force and direction.
 * The press point becomes the centre, and the force is the distance from it divided by a radius
 * taken from the screen width. The helpers each queue one pointer event and step one frame, so
 * results can be read right after them.
 */
#include "framework/ui/JoystickInputManager.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/input/InputState.h"

namespace rs {
namespace {

class JoystickInputManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Input state and screen size are static and have to be set before the joystick is created,
    // since its radius depends on the width: 1080 gives 216.
    InputState::Reset();
    Screen::SetSize(1080, 1920);
    engine.CreateObject("Joystick").AddComponent<JoystickInputManager>();
  }
  void TearDown() override { InputState::Reset(); }
  void Down(Vector2 at) {
    InputState::BeginFrame();
    InputState::PointerDown(at);
    engine.Step(1.0f / 60);
  }
  void DragTo(Vector2 at) {
    InputState::BeginFrame();
    InputState::PointerMove(at);
    engine.Step(1.0f / 60);
  }
  void Up(Vector2 at) {
    InputState::BeginFrame();
    InputState::PointerUp(at);
    engine.Step(1.0f / 60);
  }

  Engine engine;
  Engine::Scope scope{engine};
};

TEST_F(JoystickInputManagerTest, ForceIsTheDragOverTheWidthScaledRadiusClampedToOne) {
  EXPECT_FLOAT_EQ(JoystickInputManager::Instance()->fixedRadius, 216);
  Down({500, 500});
  // The pointer is still at its own centre, so a press alone gives no force.
  EXPECT_EQ(JoystickInputManager::Force(), 0);
  EXPECT_EQ(JoystickInputManager::Direction(), Vector3(0, 0, 0));
  struct Case {
    Vector2 to;
    float force;
    Vector3 direction;
  };
  const Case cases[] = {
      {{608, 500}, 0.5f, {1, 0, 0}},  // 108 px of a 216 px radius
      {{500, 900}, 1.0f, {0, 1, 0}},  // 400 px: clamped
      {{500, 500}, 0.0f, {0, 0, 0}},  // back at the centre: no direction
  };
  for (const Case& c : cases) {
    DragTo(c.to);
    EXPECT_FLOAT_EQ(JoystickInputManager::Force(), c.force);
    EXPECT_EQ(JoystickInputManager::Direction(), c.direction);
  }
}

TEST_F(JoystickInputManagerTest, ReleasingZeroesTheStateInThatFrameAndANewPressRecentres) {
  Down({100, 100});
  DragTo({100, 200});
  ASSERT_GT(JoystickInputManager::Force(), 0);
  Up({100, 200});
  EXPECT_EQ(JoystickInputManager::Force(), 0);
  EXPECT_EQ(JoystickInputManager::Direction(), Vector3(0, 0, 0));
  Down({700, 700});
  EXPECT_EQ(JoystickInputManager::Force(), 0);
  // 54 px left of the new centre is 54 / 216 = 0.25; measured from the old centre at (100, 100)
  // the force would be clamped to 1.
  DragTo({700 - 54, 700});
  EXPECT_FLOAT_EQ(JoystickInputManager::Force(), 0.25f);
  EXPECT_EQ(JoystickInputManager::Direction(), Vector3(-1, 0, 0));
}

}  // namespace
}  // namespace rs
