#pragma once

#include <cstdint>
#include <optional>

#include "platform/math/Vector.h"

namespace rs {

class Engine;

/// Plays the game through the real input path, for the headless runner and benchmarks: it
/// waits while the logo or a dialog covers the game (declining a rating request with "Not
/// now"), presses once on the title, then at a living enemy listed on the player's current point
/// (projected to the screen), at most `pressesPerSecond`, and on "Next" when a run has ended
/// and more runs are wanted.
class AutoPlayer {
 public:
  explicit AutoPlayer(float pressesPerSecond = 8) : pressInterval_(1.0f / pressesPerSecond) {}

  /// Decides this frame's press; call after InputState::BeginFrame, before Engine::Step.
  void BeforeFrame(Engine& engine, bool pressNext);
  /// Runs that reached their end screen.
  int FinishedRuns() const { return finishedRuns_; }

 private:
  std::optional<Vector2> EnemyOnScreen() const;
  std::optional<Vector2> NextButtonOnScreen() const;
  std::optional<Vector2> NotNowButtonOnScreen() const;
  void Press(Vector2 point, double now);

  float pressInterval_;
  double lastPress_ = -1e9;
  bool releasePending_ = false;
  Vector2 pressPoint_{0, 0};
  bool inRun_ = false;
  int finishedRuns_ = 0;
};

}  // namespace rs
