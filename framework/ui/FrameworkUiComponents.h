#pragma once

namespace rs {

/// Makes the framework's user-interface components known to scene files (the demo container
/// "UiDemo" and its "UiDemoScreen"). Idempotent; call it at start-up with the engine's.
void RegisterFrameworkUiComponents();

}  // namespace rs
