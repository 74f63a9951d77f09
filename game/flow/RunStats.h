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

  /// Hits per shot in whole percent, rounded half up; 0 before the first shot. At most 100: a
  /// bullet fired just before a reset may still land in the next run.
  int AccuracyPercent() const {
    if (shots <= 0) return 0;
    const long long percent = (static_cast<long long>(hits) * 200 + shots) / (2LL * shots);
    return static_cast<int>(percent > 100 ? 100 : percent);
  }

  /// The running count of the live controller's world, or null when the scene has none (a
  /// unit tested on its own).
  static RunStats* Current();
};

}  // namespace rs
