/*
 * Drives frames without a window: deltas come from the replayed list until it runs out, then from
 * the fixed delta, until the application quits.
 */
#include "platform/backends/headless/HeadlessHost.h"

#include "platform/device/Application.h"

namespace rs {

size_t HeadlessHost::ReplayFrameTimes(std::vector<float> seconds) {
  replayed_ = std::move(seconds);
  nextReplayed_ = 0;
  return replayed_.size();
}

float HeadlessHost::NextDelta() {
  if (nextReplayed_ < replayed_.size()) return replayed_[nextReplayed_++];
  return fixedDelta_;
}

bool HeadlessHost::EndFrame() { return !Application::IsQuitting(); }

}  // namespace rs
