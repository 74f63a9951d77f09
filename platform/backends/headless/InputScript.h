#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FileError.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector.h"

namespace rs {

class Clock;

/// A bad input script: the message is one line, "FILE: /json/pointer: what is wrong". The same
/// error as every other file the program reads.
using InputScriptError = FileError;

/// What one script may hold at most (docs/input-script.md); more is refused at load.
struct InputScriptLimits {
  static constexpr size_t kMaxEvents = 100000;
  /// Frame times of a recorded session: a day of frames at 60 a second.
  static constexpr size_t kMaxDeltas = 24 * 60 * 60 * 60;
};

/// The headless runner's input: pointer presses, releases, moves, taps and key presses at
/// given frames or scaled times, read from a JSON file (docs/input-script.md) and fed to
/// InputState frame by frame. A recorded session also gives the seconds each frame stepped.
class InputScript {
 public:
  InputScript() = default;

  /// Reads a script file; throws InputScriptError naming the file and the place in it.
  static InputScript Load(const std::string& path);
  /// Reads a script from text; `name` stands for the file in error messages.
  static InputScript Parse(std::string_view text, const std::string& name);
  /// Parse that returns the fault instead of throwing it: empty when the script is good.
  static std::optional<InputScriptError> TryParse(std::string_view text, const std::string& name);

  /// Feeds InputState what is due in the frame about to run; call it after
  /// InputState::BeginFrame and before Engine::Step(realDelta) with the engine's clock.
  void Feed(const Clock& clock, float realDelta);
  /// Feeds what is due in frame `frame` (the engine's frame count during it, the first frame
  /// being 1) whose scaled time is `time`: first the releases of the previous frame's taps and
  /// key presses, then every due event in file order.
  void FeedFrame(uint64_t frame, double time);
  /// True when every event has been fed, releases included.
  bool Finished() const;
  /// Number of events in the script.
  size_t EventCount() const { return events_.size(); }
  /// The seconds each frame stepped, the first frame's first; empty when the script gives none.
  const std::vector<float>& Deltas() const { return deltas_; }

 private:
  enum class Action { Tap, Down, Up, Move, Key, KeyDown, KeyUp };
  enum class Progress { Waiting, Releasing, Done };
  struct Event {
    Action action = Action::Tap;
    bool atFrame = true;
    uint64_t frame = 0;
    double time = 0;
    Vector2 position{0, 0};
    KeyCode key = KeyCode::None;
    Progress progress = Progress::Waiting;
  };

  void SortQueues();
  void TakeDue(uint64_t frame, double time);
  static void Start(Event& event);

  std::vector<Event> events_;
  std::vector<float> deltas_;
  // Indices of the events at frames and at times, each in the order they fall due (file order
  // among equals), and how far each has been fed; due events start in file order.
  std::vector<uint32_t> byFrame_;
  std::vector<uint32_t> byTime_;
  size_t nextByFrame_ = 0;
  size_t nextByTime_ = 0;
  std::vector<uint32_t> due_;
  std::vector<uint32_t> releasing_;
};

}  // namespace rs
