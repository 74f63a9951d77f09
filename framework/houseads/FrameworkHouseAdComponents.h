#pragma once

namespace rs {

/// Names the cross-promotion components for scene files.
void RegisterFrameworkHouseAdComponents();

}  // namespace rs
