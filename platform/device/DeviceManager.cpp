/*
 * Turns a vibration request into a trace event while tracing is on.
 */
#include "platform/device/DeviceManager.h"

#include "platform/core/Trace.h"

namespace rs {

void DeviceManager::Vibrate(int milliseconds) {
  if (Trace::Enabled()) Trace::Emit("vibrate", {{"ms", milliseconds}});
}

}  // namespace rs
