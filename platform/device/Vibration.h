#pragma once

#include <functional>

namespace rs {

/// The device's vibration motor. Every request is traced as {"ev":"vibrate","ms":N}; a host that
/// has a motor (the browser's navigator.vibrate) is handed the request through SetMotor, and the
/// desktop, which has none, does nothing more.
class Vibration {
 public:
  Vibration() = delete;

  /// Receives each request's milliseconds, as given.
  using Motor = std::function<void(long milliseconds)>;

  /// Vibrates for `milliseconds`; a request that is not positive is traced as given and not
  /// handed to the motor.
  static void Vibrate(long milliseconds);
  /// Sets the motor requests go to from now on; an empty one (the default) drops them.
  static void SetMotor(Motor motor);
};

}  // namespace rs
