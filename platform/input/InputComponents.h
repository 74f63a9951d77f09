#pragma once

namespace rs {

/// Makes Camera known to scene files.
void RegisterInputComponents();

}  // namespace rs
