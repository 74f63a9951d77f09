#pragma once

namespace rs {

/// The game's current mode, offered for the game's use.
enum class GameMode : int {
  Infinity = 0,
};

}  // namespace rs
