#pragma once

#include <cstdint>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector.h"

namespace rs {

/// One report a backend made to InputState, as it was made.
struct InputEvent {
  enum class Kind : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
  Kind kind = Kind::PointerMove;
  /// The pointer's position for the pointer kinds.
  Vector2 position{0, 0};
  /// The key for the key kinds.
  KeyCode key = KeyCode::None;
};

/// Hears every report made to an engine's InputState (see InputState::SetObserver). Replaying
/// the reports in the same order and frames gives the same input, whatever their effect was.
class InputObserver {
 public:
  virtual void OnInput(const InputEvent& event) = 0;

 protected:
  ~InputObserver() = default;
};

}  // namespace rs
