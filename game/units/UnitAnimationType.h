#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/Reflection.h"

namespace rs {

/// The animation vocabulary every unit shares; stored as a 32-bit integer.
enum class UnitAnimationType : int32_t {
  Idle = 0,
  Attack = 1,
  Rolling = 2,
  Death = 3,
  Run = 10,
};

/// The state name for a member: its name, or the decimal digits of a value that names none.
std::string AnimationName(UnitAnimationType type);

template <>
struct EnumNames<UnitAnimationType> {
  static const std::array<std::pair<const char*, UnitAnimationType>, 5>& Names() {
    static const std::array<std::pair<const char*, UnitAnimationType>, 5> names{{
        {"Idle", UnitAnimationType::Idle},
        {"Attack", UnitAnimationType::Attack},
        {"Rolling", UnitAnimationType::Rolling},
        {"Death", UnitAnimationType::Death},
        {"Run", UnitAnimationType::Run},
    }};
    return names;
  }
};

}  // namespace rs
