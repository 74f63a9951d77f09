#pragma once

namespace rs {

/// Resume once this many seconds of scaled time have passed (never while the time scale is 0).
class WaitForSeconds {
 public:
  explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
  float Seconds() const { return seconds_; }

 private:
  float seconds_;
};

/// Resume once this many seconds of real time have passed, whatever the time scale.
class WaitForSecondsRealtime {
 public:
  explicit WaitForSecondsRealtime(float seconds) : seconds_(seconds) {}
  float Seconds() const { return seconds_; }

 private:
  float seconds_;
};

/// Resume at the end of the frame, after drawing.
struct WaitForEndOfFrame {};

/// Resume after the next fixed step's physics step.
struct WaitForFixedUpdate {};

}  // namespace rs
