/*
 * Tests scripted input from JSON text to what the game reads through Input. A script is parsed,
 * fed into the static InputState once per frame, and the answers are collected as one Seen per
 * frame for comparison with expected frame numbers. The recorder test closes the loop: input
 * reported by hand is observed, written as text, parsed again and replayed on a fresh engine.
 * Since InputState is shared by the whole process, a run resets it before its first frame.
 */
#include "platform/backends/headless/InputScript.h"

#include "platform/backends/headless/InputRecorder.h"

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
  // FrameCount read after Step, so the first frame is 1 and element n - 1 of a run describes frame
  // n.
  uint64_t frame;
  bool down, held, up, escapeDown;
  Vector3 position;
};

// Runs `frames` frames of `dt` the way the headless runner does and records the input seen.
std::vector<Seen> RunFrames(InputScript& script, int frames, float dt, float timeScale = 1) {
  Engine engine;
  // Only the engine knows the scale: Feed and Step both get the unscaled dt, so Feed has to take
  // the scale from Time to place events given by "t".
  engine.Time().SetTimeScale(timeScale);
  InputState::Reset();
  std::vector<Seen> seen;
  for (int i = 0; i < frames; ++i) {
    // The order matters: BeginFrame opens the input frame, Feed reports the events due in the
    // frame about to run, and Step runs it. Feed therefore sees a FrameCount one below the frame
    // it feeds, and events fed after Step would come too late for that frame's update.
    InputState::BeginFrame();
    script.Feed(engine.Time(), dt);
    engine.Step(dt);
    seen.push_back({engine.Time().FrameCount(), Input::GetMouseButtonDown(0),
                    Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                    Input::GetKeyDown(KeyCode::Escape), Input::MousePosition()});
  }
  return seen;
}

// The flag is a pointer to member, so one helper serves down, held, up and escapeDown. Frames come
// back in ascending order, which lets the tests compare whole lists and so catch extra presses as
// well as missing ones.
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
  // A tap is held for its press frame alone: in the release frame GetMouseButton is already false
  // while GetMouseButtonUp is true.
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
  // An event fires in the frame whose end time reaches it. At dt 0.25 frame 2 ends at 0.5, so the
  // press lands there, the release in frame 3 and the tap in frame 4, with its own release in 5.
  // At half speed a frame adds 0.125, which moves these to 4, 6, 8 and 9.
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
    // 70 frames cover the slowest row, whose last release comes in frame 61.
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
  // Places inside the document are given as slash-separated paths with array indexes from 0. The
  // syntax error has a line and column instead: the first text is 41 characters long, so column 42
  // is just past its end.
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
       "s.json: /events/0: expected exactly one of \"tap\", \"down\", \"up\", \"move\", \"key\", "
       "\"keydown\" or \"keyup\""},
      {R"({"events": [{"frame": 1, "keyup": 27}]})",
       "s.json: /events/0/keyup: expected a key name such as \"escape\""},
      {R"({"events": [], "deltas": 0.5})",
       "s.json: /deltas: expected an array of seconds per frame"},
      {R"({"events": [], "deltas": [0.5, -0.1]})",
       "s.json: /deltas/1: expected seconds per frame from 0 to 1"},
      {R"({"events": [], "deltas": [2]})",
       "s.json: /deltas/0: expected seconds per frame from 0 to 1"},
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
      // With a start position of 0, rfind can match only at the beginning, so this is a prefix
      // test: the parser may add detail after the expected message.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
      // The last case has a line break inside a key; it must appear escaped in the path, so that
      // an error stays on one line.
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
  }
}

// A session reported straight to InputState: a drag with several moves per frame, a key held
// over frames, a second press while held, a release of a pointer that is not down.
void PlaySession(uint64_t frame) {
  switch (frame) {
    case 2:
      InputState::PointerMove({5, 5});
      InputState::PointerDown({10, 10});
      break;
    case 3:
      InputState::PointerMove({11, 12});
      InputState::PointerMove({13, 14});
      InputState::KeyDown(KeyCode::Escape);
      break;
    case 4:
      InputState::PointerDown({15, 15});
      InputState::PointerUp({16, 16});
      InputState::PointerUp({17, 17});
      break;
    case 6:
      InputState::KeyUp(KeyCode::Escape);
      break;
  }
}

TEST(InputScriptTest, ARecordedSessionReplaysAsItWasPlayed) {
  // The uneven steps, one of them zero, show that the replay takes each frame's own recorded delta
  // and not an average or fixed one.
  const float deltas[] = {0.016f, 0.02f, 0.031f, 0.0f, 0.1f, 0.017f, 0.016f};
  InputRecorder recorder;
  std::vector<Seen> played;
  std::vector<float> stepped;
  {
    Engine engine;
    InputState::Reset();
    InputState::SetObserver(&recorder);
    for (const float dt : deltas) {
      InputState::BeginFrame();
      // FrameCount rises only in Step, so the frame being prepared is the current count plus one.
      // The recorder and PlaySession must be given the same number.
      recorder.BeginFrame(engine.Time().FrameCount() + 1, dt);
      PlaySession(engine.Time().FrameCount() + 1);
      engine.Step(dt);
      played.push_back({engine.Time().FrameCount(), Input::GetMouseButtonDown(0),
                        Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                        Input::GetKeyDown(KeyCode::Escape), Input::MousePosition()});
    }
    // The observer is a plain pointer to a local recorder. Left in place, it would also receive
    // the replayed events below and would dangle once the test returns.
    InputState::SetObserver(nullptr);
  }
  InputScript script = InputScript::Parse(recorder.ToText(), "recorded.json");
  // Compared exactly, without a tolerance: the recorded text must carry enough digits to give back
  // the same floats.
  EXPECT_EQ(script.Deltas(), std::vector<float>(std::begin(deltas), std::end(deltas)));
  // PlaySession makes nine calls: two in frame 2, three in frame 3, three in frame 4 and one in
  // frame 6. Merging the two moves of frame 3 leaves eight, so the repeated press and the surplus
  // release are kept.
  EXPECT_EQ(script.EventCount(), 8u) << "the moves of one frame are kept as the last";

  Engine engine;
  InputState::Reset();
  for (size_t i = 0; i < played.size(); ++i) {
    InputState::BeginFrame();
    script.Feed(engine.Time(), script.Deltas()[i]);
    engine.Step(script.Deltas()[i]);
    const Seen& was = played[i];
    SCOPED_TRACE(was.frame);
    EXPECT_EQ(Input::GetMouseButtonDown(0), was.down);
    EXPECT_EQ(Input::GetMouseButton(0), was.held);
    EXPECT_EQ(Input::GetMouseButtonUp(0), was.up);
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), was.escapeDown);
    // Index i is frame i + 1: the key goes down in frame 3 (i = 2) and up in frame 6 (i = 5).
    EXPECT_EQ(Input::GetKey(KeyCode::Escape), i >= 2 && i < 5) << "held until frame 6";
    EXPECT_EQ(Input::MousePosition(), was.position);
  }
  EXPECT_TRUE(script.Finished());
}

TEST(InputScriptTest, EventsDueTogetherStartInFileOrderWhateverTheirKind) {
  // A release written before a press of the same frame comes first, timed or not.
  InputScript script = InputScript::Parse(
      R"({"events": [{"frame": 3, "up": [1, 1]}, {"t": 0, "down": [2, 2]},
                     {"frame": 2, "down": [3, 3]}, {"t": 0.02, "move": [4, 4]},
                     {"frame": 3, "down": [5, 5]}]})",
      "order.json");
  const auto seen = RunFrames(script, 4, 0.01f);
  // The press in frame 2 finds the pointer already held from frame 1, so it is no new press. In
  // frame 3 the release comes first, which makes the press after it count.
  EXPECT_EQ(FramesWhere(seen, &Seen::down), (std::vector<uint64_t>{1, 3}));
  EXPECT_EQ(FramesWhere(seen, &Seen::up), (std::vector<uint64_t>{3}));
  EXPECT_EQ(seen[2].position, Vector3(5, 5, 0)) << "the move at t 0.02 came before the press";
  EXPECT_TRUE(script.Finished());
}

TEST(InputScriptTest, LoadsFilesAndNamesAMissingOne) {
  const std::string path = testing::TempDir() + "input-script-test.json";
  std::ofstream(path) << R"({"events": [{"frame": 1, "key": "space"}]})";
  EXPECT_EQ(InputScript::Load(path).EventCount(), 1u);
  // Removing the file turns the same path into the missing one for the second half.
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
