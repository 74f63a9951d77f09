/*
 * Turns an animation value into trigger text: 10 gives "Run", 7 gives "7".
 */
#include "game/units/UnitAnimationType.h"

namespace rs {

std::string AnimationName(UnitAnimationType type) {
  for (auto& [name, value] : EnumNames<UnitAnimationType>::Names())
    if (value == type) return name;
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace rs
