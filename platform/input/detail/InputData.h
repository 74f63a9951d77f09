#pragma once

#include <bitset>

#include "platform/core/ServiceState.h"
#include "platform/input/InputObserver.h"
#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector.h"

namespace rs::detail {

/// The input the backends reported, shared by InputState (which writes) and Input (which reads).
struct InputData {
  Vector2 pointer{0, 0};
  Vector2 pointerAtFrameStart{0, 0};
  bool pointerHeld = false;
  bool pointerWentDown = false;
  bool pointerWentUp = false;
  std::bitset<kKeyCodeCount> keysHeld;
  std::bitset<kKeyCodeCount> keysWentDown;
  std::bitset<kKeyCodeCount> keysWentUp;
  /// Hears every report (a recorder); not owned.
  InputObserver* observer = nullptr;
  /// Hears presses and releases in place of the default listener; null for the default.
  InputState::PointerListener pointerListener = nullptr;
};

/// Each engine's input (ServiceState: the current engine's for the static calls).
using InputService = ServiceState<InputData>;

/// The input an engine-style static call named `call` writes; null when there is none to write.
inline InputData* InputFor(const char* call) { return InputService::For(call); }

/// The input `call` reads: nothing pressed when there is none.
inline const InputData& InputToRead(const char* call) {
  static const InputData nothing;
  return InputService::Read(call, nothing);
}

}  // namespace rs::detail
