#pragma once

namespace rs {

/// Registers the video components (VideoPlayer) for scene files; called by
/// RegisterEngineComponents at start-up.
void RegisterVideoComponents();

}  // namespace rs
