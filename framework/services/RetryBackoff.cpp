/*
 * Spaces out the retries of a failing download; Failed and Succeeded share the failure count and
 * the next pause.
 */
#include "framework/services/RetryBackoff.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace rs {

float RetryBackoff::Failed(const std::string& error, float jitter) {
  if (failures_ == 0) Log::Warning(error + "; retried with growing pauses");
  ++failures_;
  // Taken before doubling, so pauses run 1, 2, 4, 8, 16, 32, 60 seconds; full jitter stretches the
  // last to 75.
  const float pause = pauseSeconds_;
  pauseSeconds_ = std::min(pauseSeconds_ * 2, kMaxSeconds);
  return pause * (1 + kJitterShare * std::clamp(jitter, 0.0f, 1.0f));
}

void RetryBackoff::Succeeded() {
  if (failures_ > 0)
    Log::Info(what_ + " succeeded after " + std::to_string(failures_) + " failed request" +
              (failures_ == 1 ? "" : "s"));
  failures_ = 0;
  pauseSeconds_ = kFirstSeconds;
}

}  // namespace rs
