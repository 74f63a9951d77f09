#pragma once

namespace rs {

/// The app's sounds; the value indexes the sound manager's clip and file tables.
enum class SoundType : int {
  TickTock = 0,
  Button = 1,
  Flap = 2,
  Ring = 3,
  Slide = 4,
  Wall = 5,
  /// The number of sound types; not a sound.
  Count = 6,
};

}  // namespace rs
