#pragma once

namespace rs {

/// Makes the framework's user-interface components known to scene files (the shared dialogs,
/// logo and rate-the-app screen, and the demo container "UiDemo" with its "UiDemoScreen").
/// Idempotent; call it at start-up with the engine's.
void RegisterFrameworkUiComponents();

}  // namespace rs
