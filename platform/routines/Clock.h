#pragma once

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace rs {

/// The range a scene's fixed step ("fixedDeltaTime", seconds) must lie in: a smaller step would
/// take more steps a frame than any frame has time for, a larger one is no longer a physics step.
inline constexpr float kMinFixedDeltaTime = 0.0001f;
inline constexpr float kMaxFixedDeltaTime = 1.0f;

/// The engine's clocks for the current frame; the frame loop advances them, components read them.
class Clock {
 public:
  /// The fixed steps a clock accepts, in seconds (a scene's "fixedDeltaTime" setting).
  static constexpr float kMinFixedDeltaTime = 0.0001f;
  static constexpr float kMaxFixedDeltaTime = 10.0f;
  static constexpr float kDefaultFixedDeltaTime = 0.02f;
  /// The most scaled time one frame may advance by unless set otherwise: a slower frame is
  /// taken as this long, so the fixed steps it owes stay bounded (at most 1/3 s of them).
  static constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;
  /// The frame deltas a caller may pick for a fixed-rate run (the runner's --dt), in seconds.
  static constexpr float kMinFrameDeltaTime = 0.0001f;
  static constexpr float kMaxFrameDeltaTime = 1.0f;

  /// True for a value SetFixedDeltaTime takes.
  static bool IsValidFixedDeltaTime(double seconds) {
    return seconds >= kMinFixedDeltaTime && seconds <= kMaxFixedDeltaTime;
  }
  /// True for a frame delta within the range a fixed-rate run may pick.
  static bool IsValidFrameDeltaTime(double seconds) {
    return seconds >= kMinFrameDeltaTime && seconds <= kMaxFrameDeltaTime;
  }

  /// Seconds of scaled time at the start of this frame (or of the fixed step being run).
  double Time() const { return inFixedStep_ ? fixedTime_ : time_; }
  /// Scaled seconds this frame advanced by (the fixed delta inside a fixed step); never more than
  /// MaximumDeltaTime.
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  /// Seconds of real time since start-up, ignoring the time scale.
  double UnscaledTime() const { return unscaledTime_; }
  double RealtimeSinceStartup() const { return unscaledTime_; }
  /// Real seconds this frame advanced by, ignoring the time scale.
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  double FixedTime() const { return fixedTime_; }
  float TimeScale() const { return timeScale_; }
  /// The most scaled time one frame advances by; what a slower frame owes beyond it is dropped.
  float MaximumDeltaTime() const { return maximumDeltaTime_; }
  /// Frames begun since start-up; the first frame is 1.
  uint64_t FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }

  /// 0 pauses scaled time; negative values (and NaN) are taken as 0.
  void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }
  /// The fixed step; throws std::invalid_argument, leaving it as it was, for a value outside
  /// [kMinFixedDeltaTime, kMaxFixedDeltaTime] (zero, negative, NaN, infinite or tiny).
  void SetFixedDeltaTime(float seconds) {
    if (!IsValidFixedDeltaTime(seconds))
      throw std::invalid_argument("fixed delta time " + std::to_string(seconds) +
                                  " s is outside the range " + std::to_string(kMinFixedDeltaTime) +
                                  " to " + std::to_string(kMaxFixedDeltaTime) + " s");
    fixedDeltaTime_ = seconds;
  }
  /// The cap of a frame's scaled delta; throws std::invalid_argument, leaving it as it was, for a
  /// value that is not positive and finite.
  void SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds))
      throw std::invalid_argument("maximum delta time " + std::to_string(seconds) +
                                  " s is not a positive number of seconds");
    maximumDeltaTime_ = seconds;
  }

  /// Starts a frame that lasted `realDelta` seconds of real time. Scaled time advances by at most
  /// MaximumDeltaTime. Throws std::invalid_argument, with the clocks untouched, for a negative or
  /// non-finite delta.
  void BeginFrame(float realDelta) {
    if (!(realDelta >= 0) || !std::isfinite(realDelta))
      throw std::invalid_argument("frame delta " + std::to_string(realDelta) +
                                  " s is not a finite number of seconds at least 0");
    ++frameCount_;
    unscaledDeltaTime_ = realDelta;
    unscaledTime_ += realDelta;
    const float scaled = realDelta > 0 ? realDelta * timeScale_ : 0;
    // Written so that an infinite time scale is capped too.
    deltaTime_ = scaled <= maximumDeltaTime_ ? scaled : maximumDeltaTime_;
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
  float fixedDeltaTime_ = kDefaultFixedDeltaTime;
  float maximumDeltaTime_ = kDefaultMaximumDeltaTime;
  float timeScale_ = 1;
  uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace rs
