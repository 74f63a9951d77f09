#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/InputObserver.h"

namespace rs {

/// Writes down a session's input as an input script (docs/input-script.md): every report made
/// to the engine's InputState, at the frame it was made in, and the seconds each frame stepped,
/// so that the headless runner replays the session into the same trace.
class InputRecorder final : public InputObserver {
 public:
  /// Starts frame `frame` (the engine's frame count during it, the first being 1), which steps
  /// `delta` seconds; reports from now on belong to it.
  void BeginFrame(uint64_t frame, float delta);
  void OnInput(const InputEvent& event) override;

  /// The script so far, as JSON text.
  std::string ToText() const;
  /// Writes the script to `path` whole or not at all (a temporary file renamed over it); throws
  /// std::runtime_error naming the file when it cannot.
  void Save(const std::string& path) const;

  size_t EventCount() const { return events_.size(); }
  size_t FrameCount() const { return deltas_.size(); }

 private:
  struct Recorded {
    uint64_t frame = 0;
    InputEvent event;
  };

  uint64_t frame_ = 0;
  std::vector<Recorded> events_;
  std::vector<float> deltas_;
};

}  // namespace rs
