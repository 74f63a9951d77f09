#pragma once

namespace rs {

/// Makes the game's components known to scene files under their class names. Idempotent.
void RegisterGameComponents();

}  // namespace rs
