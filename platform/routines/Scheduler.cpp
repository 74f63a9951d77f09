#include "platform/routines/Scheduler.h"

#include <utility>

#include "platform/routines/Clock.h"

namespace rs {

Scheduler::~Scheduler() {
  for (auto& slot : slots_)
    if (slot.coroutine) slot.coroutine.destroy();
}

RoutineHandle Scheduler::Start(RoutineHost& host, Routine routine, RoutineHandle* store) {
  Routine::Handle coroutine = routine.Take();
  if (!coroutine) return {};
  uint32_t index;
  if (free_.empty()) {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
    links_.emplace_back();
  } else {
    index = free_.back();
    free_.pop_back();
  }
  Slot& slot = slots_[index];
  slot.coroutine = coroutine;
  slot.running = false;
  slot.stopRequested = false;
  Links& links = links_[index];
  links.host = &host;
  links.prev = kNone;
  links.next = host.firstRoutine_;
  if (links.next != kNone) links_[links.next].prev = index;
  host.firstRoutine_ = index;
  const RoutineHandle handle{index, slot.generation};
  if (store) *store = handle;
  Resume(index);
  return handle;
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  return handle && handle.slot < slots_.size() &&
         slots_[handle.slot].generation == handle.generation && slots_[handle.slot].coroutine &&
         !slots_[handle.slot].stopRequested;
}

void Scheduler::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return;
  Slot& slot = slots_[handle.slot];
  if (slot.running || handle.slot == resuming_)
    slot.stopRequested = true;
  else
    Finish(handle.slot);
}

void Scheduler::StopEach(RoutineHost& host) {
  uint32_t index = host.firstRoutine_;
  while (index != kNone) {
    const uint32_t next = links_[index].next;
    Stop({index, slots_[index].generation});
    index = next;
  }
}

void Scheduler::Resume(uint32_t index) {
  Routine::Handle coroutine = slots_[index].coroutine;
  slots_[index].running = true;
  coroutine.resume();
  // The step may have started routines and grown the slot table: look the slot up again.
  slots_[index].running = false;
  AfterStep(index);
}

void Scheduler::AfterStep(uint32_t index) {
  Slot& slot = slots_[index];
  Routine::Handle coroutine = slot.coroutine;
  auto& promise = coroutine.promise();
  if (promise.wait == WaitKind::NextFrame && !slot.stopRequested) {
    yielded_.push_back({index, slot.generation});
  } else if (promise.error) {
    // A failure the run cannot go on after still ends the routine before it leaves.
    try {
      reportError_(*links_[index].host, promise.error);
    } catch (...) {
      Finish(index);
      throw;
    }
    Finish(index);
  } else if (coroutine.done() || slot.stopRequested) {
    Finish(index);
  } else {
    Enqueue(index);
  }
}

void Scheduler::Enqueue(uint32_t index) {
  const Slot& slot = slots_[index];
  const auto& promise = slot.coroutine.promise();
  Waiter w{index, slot.generation, promise.wait, clock_.FrameCount(), 0};
  switch (promise.wait) {
    case WaitKind::NextFrame:
      yielded_.push_back({index, slot.generation});
      break;
    case WaitKind::ScaledSeconds:
      w.until = clock_.Time() + promise.seconds;
      frameQueue_.push_back(w);
      break;
    case WaitKind::RealSeconds:
      w.until = clock_.RealtimeSinceStartup() + promise.seconds;
      frameQueue_.push_back(w);
      break;
    case WaitKind::EndOfFrame:
      endQueue_.push_back(w);
      break;
    case WaitKind::FixedStep:
      fixedQueue_.push_back(w);
      break;
    case WaitKind::Ended:
      break;  // ended routines are finished, never queued
  }
}

void Scheduler::Finish(uint32_t index) {
  Slot& slot = slots_[index];
  Links& links = links_[index];
  if (links.prev != kNone)
    links_[links.prev].next = links.next;
  else
    links.host->firstRoutine_ = links.next;
  if (links.next != kNone) links_[links.next].prev = links.prev;
  Routine::Handle coroutine = std::exchange(slot.coroutine, {});
  links.host = nullptr;
  links.prev = links.next = kNone;
  if (++slot.generation == 0) slot.generation = 1;
  free_.push_back(index);
  // Destroyed last: the frame's locals may run destructors that touch the scheduler.
  coroutine.destroy();
}

bool Scheduler::Ready(const Waiter& w) const {
  if (clock_.FrameCount() <= w.frame) return false;
  switch (w.kind) {
    case WaitKind::ScaledSeconds:
      return clock_.Time() >= w.until;
    case WaitKind::RealSeconds:
      return clock_.RealtimeSinceStartup() >= w.until;
    default:
      return true;
  }
}

void Scheduler::Drain(std::vector<Waiter>& queue, std::vector<Waiter>& processing, bool timed) {
  // Routines that yield while this batch runs land in `queue` and wait for the next round.
  processing.swap(queue);
  for (const Waiter& w : processing) {
    if (slots_[w.slot].generation != w.generation || !slots_[w.slot].coroutine) continue;
    if (timed && !Ready(w)) {
      queue.push_back(w);
      continue;
    }
    Resume(w.slot);
  }
  processing.clear();
}

void Scheduler::ResumeFrame() {
  // Routines that wait again while this batch runs go to `yielded_`, due next frame.
  dueProcessing_.swap(due_);
  yielded_.reserve(yielded_.size() + dueProcessing_.size());
  const size_t count = dueProcessing_.size();
  for (size_t i = 0; i < count; ++i) {
    const Ticket t = dueProcessing_[i];
    // Resume's common case written out here: a routine that waits for the next frame again.
    Slot* slot = &slots_[t.slot];
    if (slot->generation != t.generation) [[unlikely]]
      continue;
    Routine::Handle coroutine = slot->coroutine;
    // Marked running through resuming_, which keeps the slot table untouched by the loop.
    resuming_ = t.slot;
    coroutine.resume();
    resuming_ = kNone;
    slot = &slots_[t.slot];  // the step may have started routines and grown the table
    if (coroutine.promise().wait == WaitKind::NextFrame && !slot->stopRequested) [[likely]]
      yielded_.push_back(t);
    else
      AfterStep(t.slot);
  }
  dueProcessing_.clear();
  Drain(frameQueue_, frameProcessing_, true);
}
void Scheduler::ResumeEndOfFrame() { Drain(endQueue_, endProcessing_, false); }
void Scheduler::ResumeFixedStep() { Drain(fixedQueue_, fixedProcessing_, false); }

}  // namespace rs
