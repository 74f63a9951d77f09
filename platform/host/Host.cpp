#include "platform/host/Host.h"

namespace rs {

Host::~Host() = default;

size_t Host::ReplayFrameTimes(std::vector<float>) { return 0; }

bool Host::ScreenshotPending() const { return false; }

}  // namespace rs
