#pragma once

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
  /// Sets where lines go (null stops tracing).
  static void SetSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }

 private:
  static std::function<void(const std::string&)>& Sink();
};

}  // namespace rs
