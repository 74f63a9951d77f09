#include "platform/backends/headless/InputScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"

namespace rs {
namespace {

// What Input reported in one frame, as the game sees it during Update.
struct Seen {
  uint64_t frame;
  bool down, held, up, escapeDown;
  Vector3 position;
};

// Runs `frames` frames of `dt` the way the headless runner does and records the input seen.
std::vector<Seen> RunFrames(InputScript& script, int frames, float dt, float timeScale = 1) {
  Engine engine;
  engine.Time().SetTimeScale(timeScale);
  InputState::Reset();
  std::vector<Seen> seen;
  for (int i = 0; i < frames; ++i) {
    InputState::BeginFrame();
    script.Feed(engine.Time(), dt);
    engine.Step(dt);
    seen.push_back({engine.Time().FrameCount(), Input::GetMouseButtonDown(0),
                    Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                    Input::GetKeyDown(KeyCode::Escape), Input::MousePosition()});
  }
  return seen;
}

std::vector<uint64_t> FramesWhere(const std::vector<Seen>& seen, bool Seen::*flag) {
  std::vector<uint64_t> frames;
  for (const Seen& s : seen)
    if (s.*flag) frames.push_back(s.frame);
  return frames;
}

TEST(InputScriptTest, TapsPressInTheirFrameAndReleaseInTheNext) {
  InputScript script = InputScript::Parse(
      R"({"events": [{"frame": 3, "tap": [540, 960]}, {"frame": 5, "key": "escape"},
                     {"frame": 5, "tap": [10, 20]}]})",
      "taps.json");
  const auto seen = RunFrames(script, 8, 1 / 60.0f);
  EXPECT_EQ(FramesWhere(seen, &Seen::down), (std::vector<uint64_t>{3, 5}));
  EXPECT_EQ(FramesWhere(seen, &Seen::up), (std::vector<uint64_t>{4, 6}));
  EXPECT_EQ(FramesWhere(seen, &Seen::held), (std::vector<uint64_t>{3, 5}));
  EXPECT_EQ(FramesWhere(seen, &Seen::escapeDown), (std::vector<uint64_t>{5}));
  EXPECT_EQ(seen[2].position, Vector3(540, 960, 0));
  EXPECT_TRUE(script.Finished());
}

TEST(InputScriptTest, TimedEventsFireInTheFirstFrameAtOrAfterTheirScaledTime) {
  struct Case {
    float dt;
    float timeScale;
    std::vector<uint64_t> down;  // frames of the press at t 0.5 and the tap at t 1
    std::vector<uint64_t> up;    // frames of the release at t 0.75 and of the tap
  };
  const Case cases[] = {
      {0.25f, 1, {2, 4}, {3, 5}},
      {1 / 60.0f, 1, {30, 60}, {45, 61}},  // sums of float steps still land on t exactly
      {0.25f, 0.5f, {4, 8}, {6, 9}},       // scaled time runs at half speed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    InputScript script = InputScript::Parse(
        R"({"events": [{"t": 0.5, "down": [100, 200]}, {"t": 0.75, "up": [100, 200]},
                       {"t": 1, "tap": [1, 1]}]})",
        "times.json");
    const auto seen = RunFrames(script, 70, c.dt, c.timeScale);
    EXPECT_EQ(FramesWhere(seen, &Seen::down), c.down);
    EXPECT_EQ(FramesWhere(seen, &Seen::up), c.up);
  }
}

TEST(InputScriptTest, BadScriptsFailWithTheFileAndThePlaceInIt) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"events": [{"frame": 1, "tap": [1, 2]}, )", "s.json: line 1, column 42: syntax error"},
      {R"([1])", "s.json: expected an object with \"events\""},
      {R"({})", "s.json: missing \"events\""},
      {R"({"events": {}})", "s.json: /events: expected an array of events"},
      {R"({"events": [], "extra": 1})", "s.json: /extra: unknown key"},
      {R"({"events": [{"frame": 0, "tap": [1, 2]}]})",
       "s.json: /events/0/frame: expected a frame number of at least 1"},
      {R"({"events": [{"t": -1, "tap": [1, 2]}]})",
       "s.json: /events/0/t: expected a time in seconds of at least 0"},
      {R"({"events": [{"frame": 1, "tap": [1]}]})",
       "s.json: /events/0/tap: expected a screen point [x, y] of two numbers"},
      {R"({"events": [{"frame": 1, "key": "hyper"}]})",
       "s.json: /events/0/key: unknown key \"hyper\""},
      {R"({"events": [{"tap": [1, 2]}]})",
       "s.json: /events/0: expected exactly one of \"frame\" or \"t\""},
      {R"({"events": [{"frame": 1, "t": 2, "tap": [1, 2]}]})",
       "s.json: /events/0: expected exactly one of \"frame\" or \"t\""},
      {R"({"events": [{"frame": 1}]})",
       "s.json: /events/0: expected exactly one of \"tap\", \"down\", \"up\", \"move\" or \"key\""},
      {R"({"events": [{"frame": 1, "tap": [1, 2], "wait": 3}]})",
       "s.json: /events/0/wait: unknown key"},
      {R"({"events": [{"frame": 1, "tap": [1, 2], "a/b~\nc": 3}]})",
       "s.json: /events/0/a~1b~0\\u000ac: unknown key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      InputScript::Parse(c.text, "s.json");
      ADD_FAILURE() << "no error";
    } catch (const InputScriptError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
  }
}

TEST(InputScriptTest, LoadsFilesAndNamesAMissingOne) {
  const std::string path = testing::TempDir() + "input-script-test.json";
  std::ofstream(path) << R"({"events": [{"frame": 1, "key": "space"}]})";
  EXPECT_EQ(InputScript::Load(path).EventCount(), 1u);
  std::remove(path.c_str());
  try {
    InputScript::Load(path);
    ADD_FAILURE() << "no error";
  } catch (const InputScriptError& e) {
    EXPECT_EQ(std::string(e.what()), path + ": no such file");
  }
}

}  // namespace
}  // namespace rs
