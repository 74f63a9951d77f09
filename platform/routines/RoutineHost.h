#pragma once

#include <cstdint>

namespace rs {

/// Handle of a started timed routine; reads as not running once the routine has ended or stopped.
struct RoutineHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

/// What routines run on. The scheduler keeps the routines of one host linked through it, so they
/// can all be stopped together when the host goes.
class RoutineHost {
 protected:
  RoutineHost() = default;
  ~RoutineHost() = default;

 private:
  friend class Scheduler;
  uint32_t firstRoutine_ = UINT32_MAX;  // head of this host's routine list in the scheduler
};

}  // namespace rs
