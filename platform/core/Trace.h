#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rs {

/// One value of a trace event: text, a truth value, a whole number or a real number.
class TraceValue {
 public:
  TraceValue(std::string text) : value_(std::move(text)) {}
  TraceValue(std::string_view text) : value_(std::string(text)) {}
  TraceValue(const char* text) : value_(std::string(text)) {}
  TraceValue(bool flag) : value_(flag) {}
  template <std::signed_integral T>
  TraceValue(T number) : value_(static_cast<int64_t>(number)) {}
  template <std::unsigned_integral T>
  requires(!std::same_as<T, bool>) TraceValue(T number) : value_(static_cast<uint64_t>(number)) {}
  template <std::floating_point T>
  TraceValue(T number) : value_(static_cast<double>(number)) {}

  /// The text, or null for a value of another kind.
  const std::string* Text() const { return std::get_if<std::string>(&value_); }
  /// The number (a truth value counts as 0 or 1), or 0 for text.
  double Number() const;

  using Variant = std::variant<std::string, bool, int64_t, uint64_t, double>;
  const Variant& Get() const { return value_; }

 private:
  Variant value_;
};

/// The fields of a trace event in the order they were given: a flat list of keys and values,
/// written out as one JSON object.
class TraceFields {
 public:
  struct Field {
    std::string key;
    TraceValue value;
  };

  TraceFields() = default;
  /// The fields in the order given; of a key given twice, the first value is kept.
  TraceFields(std::initializer_list<Field> fields);

  /// Sets `key` to `value`, in place when the key is there already, else at the end.
  void Set(std::string_view key, TraceValue value);
  /// The value of `key`, or null when the event has none.
  const TraceValue* Find(std::string_view key) const;
  /// The text of `key`, or an empty text when it is missing or not text.
  std::string_view Text(std::string_view key) const;
  /// The number of `key`, or 0 when it is missing or text.
  double Number(std::string_view key) const;

  const std::vector<Field>& Fields() const { return fields_; }

 private:
  std::vector<Field> fields_;
};

/// The run's event trace: JSON Lines with "frame", "t" and "ev" first. Costs one branch when no
/// sink is set.
class Trace {
 public:
  using Fields = TraceFields;
  /// True when a sink is set; build an event's fields only then.
  static bool Enabled() { return static_cast<bool>(Sink()); }
  /// Writes one event stamped with the current engine's frame and scaled time.
  static void Emit(std::string_view ev, const Fields& fields = {});
  using LineSink = std::function<void(const std::string& line)>;
  /// Receives each event both as its line and as the fields it was written from ("frame", "t"
  /// and "ev" first).
  using EventSink = std::function<void(const std::string& line, const Fields& event)>;

  /// Sets where lines go (null stops tracing).
  static void SetSink(LineSink sink) {
    if (sink)
      Sink() = [sink = std::move(sink)](const std::string& line, const Fields&) { sink(line); };
    else
      Sink() = nullptr;
    LinesWanted() = true;
  }
  /// Stops tracing.
  static void SetSink(std::nullptr_t) { Sink() = nullptr; }
  /// Sets a sink that reads the events' fields without parsing the lines again. Without
  /// `wantsLines` no line is written out for it: it is given an empty one.
  static void SetSink(EventSink sink, bool wantsLines = true) {
    Sink() = std::move(sink);
    LinesWanted() = wantsLines;
  }

 private:
  static EventSink& Sink();
  static bool& LinesWanted();
};

}  // namespace rs
