#include "platform/device/Vibration.h"

#include "platform/core/Trace.h"

namespace rs {

void Vibration::Vibrate(long milliseconds) {
  if (Trace::Enabled()) Trace::Emit("vibrate", {{"ms", milliseconds}});
}

}  // namespace rs
