#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace rs {

/// Timings of the process's start-up, to see where the time to the first drawn frame goes. Off
/// unless RS_STARTUP_LOG is set (non-empty) in the environment; then each phase writes one line
/// to standard error, `start-up: PHASE: D ms (at T ms)`, D being the phase's own time and T the
/// time since RS_STARTUP_ORIGIN_NS (a steady-clock reading in nanoseconds, as the parent that
/// started the process took it) or, without that, since the log was first used. Standard output
/// and traces never see it. Every call is safe from any thread and cheap while the log is off.
class StartupLog {
 public:
  /// True while the log is on and has not ended.
  static bool Active();
  /// Ends the phase that began at the last mark (at the origin for the first) under `phase`.
  static void Mark(std::string_view phase);
  /// Ends the log once the first frame is shown: later marks and spans write nothing.
  static void End();

  /// A piece of work inside a phase (a font opened, an image decoded, a shader built), timed
  /// from its construction to its destruction and written as an indented line; a phase's own
  /// time includes its spans on the same thread.
  class Span {
   public:
    /// Names the work `what`, followed by `name` when one is given (a file, a program).
    explicit Span(std::string_view what, std::string_view name = {});
    ~Span();
    Span(const Span&) = delete;
    Span& operator=(const Span&) = delete;

   private:
    std::string what_;
    std::chrono::steady_clock::time_point start_;
  };
};

}  // namespace rs
