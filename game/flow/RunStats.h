#pragma once

namespace rs {

/// What the player did in one run, as RunTally counts it from the events the run's observer
/// traces as "shot", "hit" and "die" while the run is on.
struct RunStats {
  /// Shots fired in the run (a press that hits a collider fires one).
  int shots = 0;
  /// Hits that enemies accepted.
  int hits = 0;
  /// Enemies killed, each once: one killed before its activation and again after it counts once.
  int kills = 0;

  /// Hits per shot in whole percent, rounded half up; 0 before the first shot. At most 100: a
  /// bullet fired just before a reset may still land in the next run.
  int AccuracyPercent() const {
    if (shots <= 0) return 0;
    const long long percent = (static_cast<long long>(hits) * 200 + shots) / (2LL * shots);
    return static_cast<int>(percent > 100 ? 100 : percent);
  }
};

}  // namespace rs
