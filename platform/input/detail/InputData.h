#pragma once

#include <bitset>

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
};

/// The process's input.
InputData& Input();

}  // namespace rs::detail
