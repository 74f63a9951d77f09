#pragma once

namespace rs {

/// The device's vibration motor. The desktop has none: a request is traced as
/// {"ev":"vibrate","ms":N} and otherwise does nothing.
class Vibration {
 public:
  Vibration() = delete;

  /// Vibrates for `milliseconds`; a request that is not positive is traced as given.
  static void Vibrate(long milliseconds);
};

}  // namespace rs
