#pragma once

#include "platform/routines/Waits.h"

namespace rs {

/// Shared wait objects, so that routines waiting the same period in a loop allocate nothing.
class TimeExtensions {
 public:
  /// The scaled-time wait for exactly `seconds`: equal floats get the same object, floats that
  /// differ in any bit get different ones. Entries are never removed.
  static const WaitForSeconds& WaitSeconds(float seconds);
  /// The shared end-of-frame wait.
  static const WaitForEndOfFrame& WaitEndOfFrame();
  /// The shared fixed-step wait.
  static const WaitForFixedUpdate& WaitFixedStep();
};

}  // namespace rs
