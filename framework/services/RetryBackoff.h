#pragma once

#include <string>

namespace rs {

/// The pauses between the requests of a download that keeps failing, and what the log says
/// about them. The first pause is kFirstSeconds; each failure after it doubles the pause up to
/// kMaxSeconds; every pause is then stretched by up to kJitterShare of itself, so that many
/// clients that failed together do not come back together. Only the first failure of a run of
/// failures and the recovery after it are logged, not every retry.
class RetryBackoff {
 public:
  static constexpr float kFirstSeconds = 1.0f;
  static constexpr float kMaxSeconds = 60.0f;
  static constexpr float kJitterShare = 0.25f;

  /// `what` names the download in the line that tells the recovery ("DataManager: GET URL").
  explicit RetryBackoff(std::string what) : what_(std::move(what)) {}

  /// Records a failed request: logs `error` when it is the first failure since the last
  /// success, and returns the pause before the next request. `jitter` in [0, 1] picks the
  /// stretch (0: none, 1: kJitterShare).
  float Failed(const std::string& error, float jitter);
  /// Records a successful request: logs one line when requests had failed before it, and
  /// starts the pauses over.
  void Succeeded();

  int Failures() const { return failures_; }

 private:
  std::string what_;
  int failures_ = 0;
  float pauseSeconds_ = kFirstSeconds;
};

}  // namespace rs
