#pragma once

namespace rs {

/// Device services of a phone. On the desktop there is no vibration motor: a request is traced
/// as {"ev":"vibrate","ms":N} and otherwise does nothing.
class DeviceManager {
 public:
  DeviceManager() = delete;

  /// Asks for a vibration of `milliseconds`.
  static void Vibrate(int milliseconds);
};

}  // namespace rs
