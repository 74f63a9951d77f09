#include "platform/backends/headless/InputScript.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/JsonDocument.h"
#include "platform/input/InputState.h"
#include "platform/routines/Clock.h"

namespace rs {

namespace {

// Reports faults as "FILE: /pointer: what"; a fault of the file as a whole has no pointer.
class ScriptReader {
 public:
  explicit ScriptReader(const std::string& name) : name_(name) {}

  [[noreturn]] void Fail(const std::string& pointer, const std::string& what) const {
    throw InputScriptError(name_, pointer, what);
  }

  Vector2 ReadPoint(const nlohmann::json& value, const std::string& pointer) const {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
      Fail(pointer, "expected a screen point [x, y] of two numbers");
    const Vector2 point(value[0].get<float>(), value[1].get<float>());
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
      Fail(pointer, "expected finite numbers");
    return point;
  }

 private:
  const std::string& name_;
};

}  // namespace

InputScript InputScript::Load(const std::string& path) {
  return Parse(ReadDocumentFile(path, path), path);
}

std::optional<InputScriptError> InputScript::TryParse(std::string_view text,
                                                      const std::string& name) {
  try {
    Parse(text, name);
    return std::nullopt;
  } catch (const InputScriptError& e) {
    return e;
  }
}

InputScript InputScript::Parse(std::string_view text, const std::string& name) {
  const ScriptReader reader(name);
  const nlohmann::json root = ParseDocument(text, name);
  if (!root.is_object()) reader.Fail("", "expected an object with \"events\"");
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "events") reader.Fail("/" + JsonPointerToken(it.key()), "unknown key");
  if (!root.contains("events")) reader.Fail("", "missing \"events\"");
  const nlohmann::json& list = root["events"];
  if (!list.is_array()) reader.Fail("/events", "expected an array of events");
  if (list.size() > InputScriptLimits::kMaxEvents)
    reader.Fail("/events",
                "more than " + std::to_string(InputScriptLimits::kMaxEvents) + " events");

  InputScript script;
  script.events_.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = "/events/" + std::to_string(i);
    const nlohmann::json& item = list[i];
    if (!item.is_object()) reader.Fail(at, "expected an event object");
    Event event;
    int whenCount = 0;
    int actionCount = 0;
    for (auto it = item.begin(); it != item.end(); ++it) {
      const std::string& key = it.key();
      const nlohmann::json& value = it.value();
      const std::string place = at + "/" + JsonPointerToken(key);
      if (key == "frame") {
        ++whenCount;
        if (!value.is_number_integer() || value.get<int64_t>() < 1)
          reader.Fail(place, "expected a frame number of at least 1");
        event.atFrame = true;
        event.frame = value.get<uint64_t>();
      } else if (key == "t") {
        ++whenCount;
        if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0)
          reader.Fail(place, "expected a time in seconds of at least 0");
        event.atFrame = false;
        event.time = value.get<double>();
      } else if (key == "tap" || key == "down" || key == "up" || key == "move") {
        ++actionCount;
        event.action = key == "tap"    ? Action::Tap
                       : key == "down" ? Action::Down
                       : key == "up"   ? Action::Up
                                       : Action::Move;
        event.position = reader.ReadPoint(value, place);
      } else if (key == "key") {
        ++actionCount;
        if (!value.is_string()) reader.Fail(place, "expected a key name such as \"escape\"");
        const auto code = KeyCodeFromName(value.get<std::string>());
        if (!code || *code == KeyCode::None)
          reader.Fail(place, "unknown key \"" + value.get<std::string>() + "\"");
        event.action = Action::Key;
        event.key = *code;
      } else {
        reader.Fail(place, "unknown key");
      }
    }
    if (whenCount != 1) reader.Fail(at, "expected exactly one of \"frame\" or \"t\"");
    if (actionCount != 1)
      reader.Fail(at, "expected exactly one of \"tap\", \"down\", \"up\", \"move\" or \"key\"");
    script.events_.push_back(event);
  }
  return script;
}

void InputScript::Feed(const Clock& clock, float realDelta) {
  // The frame about to run advances the clocks exactly as Clock::BeginFrame will.
  const float scaledDelta = realDelta * clock.TimeScale();
  FeedFrame(clock.FrameCount() + 1, clock.Time() + static_cast<double>(scaledDelta));
}

bool InputScript::IsDue(const Event& event, uint64_t frame, double time) const {
  // Scaled time is a sum of float deltas; a tolerance keeps "t": 2.5 from slipping a frame.
  constexpr double kTimeTolerance = 1e-6;
  return event.atFrame ? frame >= event.frame : time + kTimeTolerance >= event.time;
}

void InputScript::Start(Event& event) {
  switch (event.action) {
    case Action::Tap:
      InputState::PointerDown(event.position);
      event.progress = Progress::Releasing;
      return;
    case Action::Key:
      InputState::KeyDown(event.key);
      event.progress = Progress::Releasing;
      return;
    case Action::Down:
      InputState::PointerDown(event.position);
      break;
    case Action::Up:
      InputState::PointerUp(event.position);
      break;
    case Action::Move:
      InputState::PointerMove(event.position);
      break;
  }
  event.progress = Progress::Done;
}

void InputScript::FeedFrame(uint64_t frame, double time) {
  for (Event& event : events_) {
    if (event.progress != Progress::Releasing) continue;
    if (event.action == Action::Tap)
      InputState::PointerUp(event.position);
    else
      InputState::KeyUp(event.key);
    event.progress = Progress::Done;
  }
  for (Event& event : events_)
    if (event.progress == Progress::Waiting && IsDue(event, frame, time)) Start(event);
}

bool InputScript::Finished() const {
  for (const Event& event : events_)
    if (event.progress != Progress::Done) return false;
  return true;
}

}  // namespace rs
