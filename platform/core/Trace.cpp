/*
 * Builds trace events as ordered lists of keys and values and hands them to one process-wide sink,
 * along with their JSON line when lines are wanted. Emit puts the stamps first, copies the
 * caller's fields in after them and only then writes the line out. Keys are found by linear
 * search, and text or number lookups that miss give an empty result instead of failing.
 */
#include "platform/core/Trace.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace rs {

namespace {

nlohmann::ordered_json ToJson(const TraceValue& value) {
  return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value.Get());
}

/// The event as one JSON line: keys in order, invalid UTF-8 replaced rather than refused.
std::string Line(const TraceFields& event) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  for (const TraceFields::Field& field : event.Fields()) line[field.key] = ToJson(field.value);
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

double TraceValue::Number() const {
  return std::visit(
      [](const auto& v) -> double {
        // Text has no cast to double, so its branch must be dropped at compile time. Whole numbers
        // beyond 2^53 may be rounded.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
          return 0;
        else
          return static_cast<double>(v);
      },
      value_);
}

TraceFields::TraceFields(std::initializer_list<Field> fields) {
  // As a JSON object written out in place: a key given twice keeps its first value.
  for (const Field& field : fields)
    if (!Find(field.key)) fields_.push_back(field);
}

// The later value wins here, unlike in the constructor: setting a to 1 and then to 2 leaves one
// field, a = 2, in its first place.
void TraceFields::Set(std::string_view key, TraceValue value) {
  for (Field& field : fields_) {
    if (field.key == key) {
      field.value = std::move(value);
      return;
    }
  }
  fields_.push_back({std::string(key), std::move(value)});
}

const TraceValue* TraceFields::Find(std::string_view key) const {
  for (const Field& field : fields_)
    if (field.key == key) return &field.value;
  return nullptr;
}

// The view points into the stored string, so it must not outlive the event or a change to that
// field.
std::string_view TraceFields::Text(std::string_view key) const {
  const TraceValue* value = Find(key);
  const std::string* text = value ? value->Text() : nullptr;
  return text ? std::string_view(*text) : std::string_view();
}

double TraceFields::Number(std::string_view key) const {
  const TraceValue* value = Find(key);
  return value ? value->Number() : 0;
}

Trace::EventSink& Trace::Sink() {
  static EventSink sink;
  return sink;
}

bool& Trace::LinesWanted() {
  static bool wanted = true;
  return wanted;
}

void Trace::Emit(std::string_view ev, const Fields& fields) {
  auto& sink = Sink();
  if (!sink) return;
  const Engine* engine = Engine::Current();
  Fields event;
  event.Set("frame", engine ? engine->Time().FrameCount() : 0);
  event.Set("t", engine ? engine->Time().Time() : 0.0);
  event.Set("ev", ev);
  // Set replaces rather than appends: a caller's own "t" overrides the stamp's value but stays in
  // second place.
  for (const Fields::Field& field : fields.Fields()) event.Set(field.key, field.value);
  static const std::string kNoLine;
  sink(LinesWanted() ? Line(event) : kNoLine, event);
}

}  // namespace rs
