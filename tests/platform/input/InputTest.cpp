/*
 * Checks how raw reports from a backend become what a game reads in a frame. InputState takes the
 * reports and Input answers the questions, over shared static state. The order matters: BeginFrame
 * drops the press and release marks of the last frame, then the reports come in, then the
 * questions are asked.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/input/InputState.h"

namespace rs {
namespace {

class InputTest : public testing::Test {
 protected:
  // A key or pointer left held by an earlier test would make the next press count as a repeat, so
  // the state is cleared first.
  void SetUp() override {
    InputState::Reset();
    InputState::BeginFrame();
  }
};

TEST_F(InputTest, APressBeginsInItsFrameIsHeldAfterAndEndsInTheFrameOfRelease) {
  struct Frame {
    const char* event;  // what the backend reports before the frame
    bool down, held, up;
    int touches;
    TouchPhase phase;
  };
  // The rows build on one another, one frame each. A lifted finger still counts as a touch in its
  // last frame, as Ended, and is gone in the next. The phase in rows without touches is not
  // checked.
  const Frame frames[] = {
      {"down", true, true, false, 1, TouchPhase::Began},
      {"", false, true, false, 1, TouchPhase::Stationary},
      {"move", false, true, false, 1, TouchPhase::Moved},
      {"up", false, false, true, 1, TouchPhase::Ended},
      {"", false, false, false, 0, TouchPhase::Began},
      {"down+up", true, true, true, 1, TouchPhase::Began},  // a quick tap still presses
      {"", false, false, false, 0, TouchPhase::Began},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.event);
    InputState::BeginFrame();
    const std::string event = f.event;
    // For a tap both reports fall in one frame, press first, so down, held and up are all true and
    // the phase stays Began.
    if (event == "down" || event == "down+up") InputState::PointerDown(Vector2(100, 200));
    if (event == "move") InputState::PointerMove(Vector2(110, 220));
    if (event == "up" || event == "down+up") InputState::PointerUp(Vector2(110, 220));
    EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
    EXPECT_EQ(Input::GetMouseButton(0), f.held);
    EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    ASSERT_EQ(Input::TouchCount(), f.touches);
    if (f.touches) {
      EXPECT_EQ(Input::GetTouch(0).phase, f.phase);
    }
  }
  // The pointer stays where the tap's release left it, but no touch remains, so index 0 is out of
  // range.
  EXPECT_EQ(Input::MousePosition(), Vector3(110, 220, 0));
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, KeysReportPressHoldAndReleaseAndIgnoreRepeats) {
  InputState::KeyDown(KeyCode::Escape);
  InputState::KeyDown(KeyCode::Escape);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::AnyKeyDown());
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  InputState::BeginFrame();
  InputState::KeyDown(KeyCode::Escape);  // auto-repeat while held
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  InputState::BeginFrame();
  InputState::KeyUp(KeyCode::Escape);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  // The release mark lasts a single frame, just as the press mark does.
  InputState::BeginFrame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::AnyKey());
  // Out-of-range codes are ignored rather than indexing past the tables.
  InputState::KeyDown(static_cast<KeyCode>(100000));
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(100000)));
}

struct PointerReport {
  Vector2 position;
  bool down;
  // Lets the whole list of reports be compared at once, position and direction together.
  friend bool operator==(const PointerReport&, const PointerReport&) = default;
};
// Kept outside the test so that the listener, a lambda that captures nothing, can reach it; the
// test empties it before use.
std::vector<PointerReport> reports;

TEST_F(InputTest, PressesAndReleasesReachThePointerListenerOnceEach) {
  InputState::PointerDown(Vector2(1, 2));  // no listener: nothing to tell
  InputState::PointerUp(Vector2(1, 2));
  reports.clear();
  InputState::SetPointerListener([](Vector2 position, bool down) {
    reports.push_back({position, down});
  });
  InputState::PointerDown(Vector2(30, 40));
  InputState::PointerDown(Vector2(50, 60));  // a repeat while held is no new press
  InputState::PointerMove(Vector2(55, 65));
  InputState::PointerUp(Vector2(50, 60));
  InputState::PointerUp(Vector2(70, 80));  // a release while not held is ignored
  InputState::SetPointerListener(nullptr);
  // Five reports give two calls. The release carries its own position (50, 60), not that of the
  // press or of the move before it.
  EXPECT_EQ(reports,
            (std::vector<PointerReport>{{Vector2(30, 40), true}, {Vector2(50, 60), false}}));
}

TEST(KeyCodeTest, NamesRoundTrip) {
  for (KeyCode key : {KeyCode::Escape, KeyCode::Space, KeyCode::A, KeyCode::Z, KeyCode::Alpha7,
                      KeyCode::UpArrow, KeyCode::F12, KeyCode::LeftAlt})
    EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
  // Names are matched exactly and in lower case, so the capitalised form finds nothing.
  EXPECT_EQ(KeyCodeFromName("escape"), KeyCode::Escape);
  EXPECT_FALSE(KeyCodeFromName("Escape"));
  EXPECT_FALSE(KeyCodeFromName(""));
}

}  // namespace
}  // namespace rs
