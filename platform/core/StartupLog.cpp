/*
 * Writes start-up timings to standard error from one process-wide state, which reads its
 * environment settings when it is first used. Marks form a chain: each reports the time since the
 * one before and starts the next phase, while spans report their own time and leave that chain
 * alone. The mutex covers the chain and the writing; the on/off flag is atomic so that it can be
 * tested without the lock.
 */
#include "platform/core/StartupLog.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace rs {

namespace {

using Clock = std::chrono::steady_clock;

struct LogState {
  LogState() {
    const char* on = std::getenv("RS_STARTUP_LOG");
    active = on && *on;
    origin = last = Clock::now();
    const char* given = std::getenv("RS_STARTUP_ORIGIN_NS");
    long long ns = 0;
    // A value that does not parse, overflows or is not positive leaves the origin at the moment of
    // first use.
    if (given &&
        std::from_chars(given, given + std::char_traits<char>::length(given), ns).ec ==
            std::errc() &&
        ns > 0)
      origin = last = Clock::time_point(std::chrono::nanoseconds(ns));
  }
  std::atomic<bool> active{false};
  std::mutex mutex;
  Clock::time_point origin;
  Clock::time_point last;  // where the current phase began
};

LogState& State() {
  static LogState state;
  return state;
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void WriteLine(const char* indent, std::string_view what, Clock::duration own,
               Clock::duration sinceOrigin) {
  std::fprintf(stderr, "start-up: %s%.*s: %.1f ms (at %.1f ms)\n", indent,
               static_cast<int>(what.size()), what.data(), Milliseconds(own),
               Milliseconds(sinceOrigin));
}

}  // namespace

bool StartupLog::Active() { return State().active.load(std::memory_order_relaxed); }

void StartupLog::Mark(std::string_view phase) {
  LogState& state = State();
  if (!state.active.load(std::memory_order_relaxed)) return;
  const std::lock_guard lock(state.mutex);
  const Clock::time_point now = Clock::now();
  // With the last mark at 40 ms and this one at 100 ms, the line reads 60.0 ms (at 100.0 ms).
  WriteLine("", phase, now - state.last, now - state.origin);
  state.last = now;
}

void StartupLog::End() { State().active.store(false, std::memory_order_relaxed); }

StartupLog::Span::Span(std::string_view what, std::string_view name) {
  // Leaves `what_` empty, which tells the destructor that `start_` was never taken.
  if (!Active()) return;
  what_ = what;
  if (!name.empty()) (what_ += ' ') += name;
  start_ = Clock::now();
}

StartupLog::Span::~Span() {
  if (what_.empty() || !Active()) return;
  LogState& state = State();
  const std::lock_guard lock(state.mutex);
  const Clock::time_point now = Clock::now();
  WriteLine("  ", what_, now - start_, now - state.origin);
}

}  // namespace rs
