#pragma once

#include <cstdint>

namespace rs {

/// The range a scene's fixed step ("fixedDeltaTime", seconds) must lie in: a smaller step would
/// take more steps a frame than any frame has time for, a larger one is no longer a physics step.
inline constexpr float kMinFixedDeltaTime = 0.0001f;
inline constexpr float kMaxFixedDeltaTime = 1.0f;

/// The engine's clocks for the current frame; the frame loop advances them, components read them.
class Clock {
 public:
  /// Seconds of scaled time at the start of this frame (or of the fixed step being run).
  double Time() const { return inFixedStep_ ? fixedTime_ : time_; }
  /// Scaled seconds this frame advanced by (the fixed delta inside a fixed step).
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  /// Seconds of real time since start-up, ignoring the time scale.
  double UnscaledTime() const { return unscaledTime_; }
  double RealtimeSinceStartup() const { return unscaledTime_; }
  /// Real seconds this frame advanced by, ignoring the time scale.
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  double FixedTime() const { return fixedTime_; }
  float TimeScale() const { return timeScale_; }
  /// Frames begun since start-up; the first frame is 1.
  uint64_t FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }

  /// 0 pauses scaled time; negative values are taken as 0.
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  /// The fixed step; values that are not positive are ignored.
  void SetFixedDeltaTime(float seconds) {
    if (seconds > 0) fixedDeltaTime_ = seconds;
  }

  /// Starts a frame that lasted `realDelta` seconds of real time.
  void BeginFrame(float realDelta) {
    ++frameCount_;
    unscaledDeltaTime_ = realDelta;
    unscaledTime_ += realDelta;
    deltaTime_ = realDelta * timeScale_;
    time_ += deltaTime_;
  }
  /// True while a fixed step is still owed to scaled time; advances the fixed clock when so.
  bool NextFixedStep() {
    if (fixedTime_ + fixedDeltaTime_ > time_) return false;
    fixedTime_ += fixedDeltaTime_;
    return true;
  }
  void SetInFixedStep(bool value) { inFixedStep_ = value; }

 private:
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedTime_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace rs
