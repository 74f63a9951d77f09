#pragma once

namespace rs {

/// What the player did in one run: counted where the game traces its "shot", "hit" and "die"
/// events, so the end screens and the trace agree. A stage reset starts a new count.
struct RunStats {
  /// Shots fired (a press on any screen that hits a collider fires one).
  int shots = 0;
  /// Enemies that accepted a hit.
  int hits = 0;
  /// Enemy deaths, one per "die" event: an enemy killed again after a re-activation counts twice.
  int kills = 0;

  /// Hits per shot in whole percent, rounded half up; 0 before the first shot.
  int AccuracyPercent() const {
    if (shots <= 0) return 0;
    return static_cast<int>((static_cast<long long>(hits) * 200 + shots) / (2LL * shots));
  }

  /// The running count of the live controller's world, or null when the scene has none (a
  /// unit tested on its own).
  static RunStats* Current();
};

}  // namespace rs
