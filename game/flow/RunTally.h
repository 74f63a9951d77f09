#pragma once

#include <cstdint>

#include "game/flow/RunStats.h"

namespace rs {

/// Keeps the counts of one run and whether a run is on: a run opens when the player starts its
/// ride and closes at the first of its finish and death, so that what happens afterwards (more
/// deaths, a late finish, presses on "Next" or a dialog) is not the run's.
class RunTally {
 public:
  /// After a stage reset: no run, zero counts.
  void Reset();
  /// The ride starts in frame `frame`: the counts start from zero, keeping the shots fired in
  /// that frame before it opened (the press on the title fires the run's first shot).
  void Open(uint64_t frame);
  /// The first end of the run: true when a run was open, which it no longer is; false for
  /// every later end signal.
  bool Close();
  /// True from Open to Close.
  bool IsOpen() const { return phase_ == Phase::Playing; }

  /// A shot fired in frame `frame`: the run's while it is open; before it opens only the
  /// opening frame's shots are kept; after it closed none.
  void CountShot(uint64_t frame);
  /// An enemy accepted a hit; counted while the run is open.
  void CountHit();
  /// An enemy died; counted while the run is open, once per enemy and run: `countedRun` is the
  /// record kept for that enemy of the run it was last counted in (an enemy killed before its
  /// activation is revived by it and may die again).
  void CountKill(int& countedRun);

  /// The counts of the run under way, or of the last one until the next reset.
  const RunStats& Counts() const { return counts_; }

  /// The tally of the live controller's world, or null when the scene has none (a unit tested
  /// on its own).
  static RunTally* Current();

 private:
  enum class Phase { Waiting, Playing, Ended };

  Phase phase_ = Phase::Waiting;
  RunStats counts_;
  /// Numbers the runs from 1, so that an enemy's record 0 matches none of them.
  int run_ = 0;
  /// Shots fired while waiting, in the frame `waitingFrame_` only.
  int waitingShots_ = 0;
  uint64_t waitingFrame_ = 0;
};

}  // namespace rs
