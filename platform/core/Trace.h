#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rs {

/// The run's event trace: JSON Lines with "frame", "t" and "ev" first. Costs one branch when no
/// sink is set.
class Trace {
 public:
  using Fields = nlohmann::ordered_json;
  /// True when a sink is set; build an event's fields only then.
  static bool Enabled() { return static_cast<bool>(Sink()); }
  /// Writes one event stamped with the current engine's frame and scaled time.
  static void Emit(std::string_view ev, const Fields& fields = Fields::object());
  using LineSink = std::function<void(const std::string& line)>;
  /// Receives each event both as its line and as the fields it was written from.
  using EventSink = std::function<void(const std::string& line, const Fields& event)>;

  /// Sets where lines go (null stops tracing).
  static void SetSink(LineSink sink) {
    if (sink)
      Sink() = [sink = std::move(sink)](const std::string& line, const Fields&) { sink(line); };
    else
      Sink() = nullptr;
  }
  /// Stops tracing.
  static void SetSink(std::nullptr_t) { Sink() = nullptr; }
  /// Sets a sink that reads the events' fields without parsing the lines again.
  static void SetSink(EventSink sink) { Sink() = std::move(sink); }

 private:
  static EventSink& Sink();
};

}  // namespace rs
