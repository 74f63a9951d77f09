/*
 * Traces each request while tracing is on, then passes positive ones to the motor, if set.
 */
#include "platform/device/Vibration.h"

#include <utility>

#include "platform/core/Trace.h"

namespace rs {

namespace {

Vibration::Motor& CurrentMotor() {
  // Built on first use, so SetMotor works even during static initialisation.
  static Vibration::Motor motor;
  return motor;
}

}  // namespace

void Vibration::Vibrate(long milliseconds) {
  if (Trace::Enabled()) Trace::Emit("vibrate", {{"ms", milliseconds}});
  if (milliseconds > 0 && CurrentMotor()) CurrentMotor()(milliseconds);
}

void Vibration::SetMotor(Motor motor) { CurrentMotor() = std::move(motor); }

}  // namespace rs
