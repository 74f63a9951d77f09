#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "platform/routines/Routine.h"
#include "platform/routines/RoutineHost.h"

namespace rs {

class Clock;

/// Runs the timed routines of one engine. Waiting routines sit in one queue per resume point;
/// resuming one is a queue read, a generation check and the coroutine's own step.
class Scheduler {
 public:
  /// Told of an exception that ended a routine of `host`. When it throws (a failure the run
  /// cannot go on after), the routine is ended first and the throw leaves the resume.
  using ErrorReporter = void (*)(RoutineHost& host, const std::exception_ptr& error);

  Scheduler(Clock& clock, ErrorReporter reportError) : clock_(clock), reportError_(reportError) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Starts `routine` on `host` and runs its first step before returning. When `store` is given
  /// the handle is written there before the first step runs.
  RoutineHandle Start(RoutineHost& host, Routine routine, RoutineHandle* store = nullptr);
  /// Stops the routine; a routine stopping itself ends at its next wait.
  void Stop(RoutineHandle handle);
  /// Stops the routine only if `host` hosts it.
  void StopOn(const RoutineHost& host, RoutineHandle handle) {
    if (IsRunning(handle) && links_[handle.slot].host == &host) Stop(handle);
  }
  /// Stops every routine hosted by `host`. Inline for the common case of a host running none,
  /// which every destroyed component asks about.
  void StopAll(RoutineHost& host) {
    if (host.firstRoutine_ != kNone) StopEach(host);
  }
  /// True while the routine has neither ended nor been stopped.
  bool IsRunning(RoutineHandle handle) const;
  /// Routines alive now.
  size_t Count() const { return slots_.size() - free_.size(); }

  /// Makes the routines that waited for the next frame in the last frame due.
  void BeginFrame() {
    if (due_.empty())
      due_.swap(yielded_);
    else
      due_.insert(due_.end(), yielded_.begin(), yielded_.end()), yielded_.clear();
  }
  /// Resumes routines waiting for the next frame or for seconds that have now passed.
  void ResumeFrame();
  void ResumeEndOfFrame();
  void ResumeFixedStep();

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  // What every resume reads, 16 bytes a routine; the host links are read only at start and end.
  struct Slot {
    Routine::Handle coroutine;
    uint32_t generation = 1;
    bool running = false;
    bool stopRequested = false;
  };
  struct Links {
    RoutineHost* host = nullptr;
    uint32_t prev = kNone;  // neighbours in the host's routine list
    uint32_t next = kNone;
  };
  struct Waiter {
    uint32_t slot;
    uint32_t generation;
    WaitKind kind;
    uint64_t frame;  // the frame it yielded in; it resumes in a later one
    double until;
  };

  void StopEach(RoutineHost& host);
  void Resume(uint32_t slot);
  /// Ends, reports or queues the routine after a step, by what it did.
  void AfterStep(uint32_t slot);
  void Enqueue(uint32_t slot);
  void Finish(uint32_t slot);
  void Drain(std::vector<Waiter>& queue, std::vector<Waiter>& processing, bool timed);
  bool Ready(const Waiter& w) const;

  Clock& clock_;
  ErrorReporter reportError_;
  std::vector<Slot> slots_;
  std::vector<Links> links_;
  // The routine the frame's resume loop is running; nested steps mark Slot::running instead.
  uint32_t resuming_ = kNone;
  std::vector<uint32_t> free_;
  struct Ticket {
    uint32_t slot;
    uint32_t generation;
  };
  std::vector<Ticket> due_;      // waited for the next frame in an earlier frame
  std::vector<Ticket> yielded_;  // waited for the next frame in this frame
  std::vector<Ticket> dueProcessing_;
  std::vector<Waiter> frameQueue_, frameProcessing_;  // timed waits
  std::vector<Waiter> endQueue_, endProcessing_;
  std::vector<Waiter> fixedQueue_, fixedProcessing_;
};

}  // namespace rs
