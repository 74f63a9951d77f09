/*
 * Checks that pointer presses and releases given to the static InputState reach the current
 * EventSystem of a live Engine, that a press before there is an engine is accepted, and that a
 * second press while held keeps the first press position.
 */
#include "platform/scene/EngineComponents.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/InputState.h"
#include "platform/ui/EventSystem.h"

namespace rs {
namespace {

TEST(EngineComponentsTest, PressesAndReleasesReachTheEventSystemOfTheRunningEngine) {
  RegisterEngineComponents();
  InputState::Reset();
  InputState::BeginFrame();
  InputState::PointerDown(Vector2(1, 2));  // no engine: nothing to tell
  InputState::PointerUp(Vector2(1, 2));
  Engine engine;
  const PointerEventData& pointer = EventSystem::Current()->Pointer();
  InputState::PointerDown(Vector2(30, 40));
  EXPECT_TRUE(pointer.pressed);
  EXPECT_EQ(pointer.pressPosition, Vector2(30, 40));
  InputState::PointerDown(Vector2(50, 60));  // a repeat while held is no new press
  EXPECT_EQ(pointer.pressPosition, Vector2(30, 40));
  InputState::PointerUp(Vector2(50, 60));
  EXPECT_FALSE(pointer.pressed);
}

}  // namespace
}  // namespace rs
