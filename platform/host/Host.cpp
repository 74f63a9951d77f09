/*
 * Supplies the fallback behaviour a host gets when it overrides none of the optional calls.
 */
#include "platform/host/Host.h"

namespace rs {

Host::~Host() = default;

size_t Host::ReplayFrameTimes(std::vector<float>) { return 0; }

bool Host::ScreenshotPending() const { return false; }

void Host::RunFrames(const std::function<bool()>& frame) {
  while (frame()) {
  }
}

}  // namespace rs
