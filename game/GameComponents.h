#pragma once

namespace rs {

struct ComponentType;

/// Makes the game's components known to scene files under their class names. Idempotent.
void RegisterGameComponents();

/// True for the component types the game registers (the ones whose references must be set).
bool IsGameComponentType(const ComponentType* type);

}  // namespace rs
