#pragma once

namespace rs {

/// Makes the framework's service components known to scene files (GameManager, SoundManager,
/// NotificationManager, DeviceManager, DeviceDisplay, IoGameManager). Idempotent; call it at
/// start-up with the engine's.
void RegisterFrameworkServiceComponents();

}  // namespace rs
