/*
 * Moves a run through Waiting, Playing and Ended, and lets the phase decide which events count.
 * Open starts a new run from whichever phase it finds, and Close succeeds once per opening.
 */
#include "game/flow/RunTally.h"

#include "game/flow/MainScene.h"

namespace rs {

void RunTally::Reset() {
  phase_ = Phase::Waiting;
  counts_ = RunStats{};
  waitingShots_ = 0;
}

void RunTally::Open(uint64_t frame) {
  counts_ = RunStats{};
  // Tested before the phase changes below. Two shots in frame 90 and one in frame 100 leave one
  // waiting shot: Open(100) starts at 1, Open(101) at 0.
  if (phase_ == Phase::Waiting && waitingFrame_ == frame) counts_.shots = waitingShots_;
  waitingShots_ = 0;
  phase_ = Phase::Playing;
  ++run_;
}

bool RunTally::Close() {
  if (phase_ != Phase::Playing) return false;
  phase_ = Phase::Ended;
  return true;
}

void RunTally::CountShot(uint64_t frame) {
  if (phase_ == Phase::Playing) {
    ++counts_.shots;
  } else if (phase_ == Phase::Waiting) {
    if (waitingFrame_ != frame) waitingShots_ = 0;
    waitingFrame_ = frame;
    ++waitingShots_;
  }
}

void RunTally::CountHit() {
  if (phase_ == Phase::Playing) ++counts_.hits;
}

void RunTally::CountKill(int& countedRun) {
  if (phase_ != Phase::Playing || countedRun == run_) return;
  countedRun = run_;
  ++counts_.kills;
}

RunTally* RunTally::Current() {
  World* world = MainScene::GetWorld();
  return world ? &world->Tally() : nullptr;
}

}  // namespace rs
