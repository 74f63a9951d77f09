/*
 * Turns a JSON script into input calls in two stages. Parse checks the whole document, stores the
 * events in file order and builds two queues of indices into them, one by frame and one by time.
 * Feed then works out the coming frame's number and scaled time, and FeedFrame takes what has
 * fallen due from both queues and reports it to InputState. The queue cursors only move forward,
 * so frames must be fed in ascending order and a script plays once.
 */
#include "platform/backends/headless/InputScript.h"

#include <algorithm>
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

  // Never returns, so callers can use a value straight after a failed check without another
  // branch.
  [[noreturn]] void Fail(const std::string& pointer, const std::string& what) const {
    throw InputScriptError(name_, pointer, what);
  }

  Vector2 ReadPoint(const nlohmann::json& value, const std::string& pointer) const {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
      Fail(pointer, "expected a screen point [x, y] of two numbers");
    const Vector2 point(value[0].get<float>(), value[1].get<float>());
    // A number such as 1e300 passes the type check but becomes infinite as a float, so finiteness
    // is tested after the conversion.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
      Fail(pointer, "expected finite numbers");
    return point;
  }

  KeyCode ReadKey(const nlohmann::json& value, const std::string& pointer) const {
    if (!value.is_string()) Fail(pointer, "expected a key name such as \"escape\"");
    const auto code = KeyCodeFromName(value.get<std::string>());
    if (!code || *code == KeyCode::None)
      Fail(pointer, "unknown key \"" + value.get<std::string>() + "\"");
    return *code;
  }

  std::vector<float> ReadDeltas(const nlohmann::json& list) const {
    if (!list.is_array()) Fail("/deltas", "expected an array of seconds per frame");
    if (list.size() > InputScriptLimits::kMaxDeltas)
      Fail("/deltas", "more than " + std::to_string(InputScriptLimits::kMaxDeltas) + " frames");
    std::vector<float> deltas;
    deltas.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      const nlohmann::json& value = list[i];
      // Anything but a number becomes -1, which fails the range test below and so shares its error
      // message.
      const float seconds = value.is_number() ? value.get<float>() : -1.0f;
      // A window's frames step what they measured, down to nothing for a frame that took none.
      if (!(seconds >= 0.0f && seconds <= Clock::kMaxFrameDeltaTime))
        Fail("/deltas/" + std::to_string(i), "expected seconds per frame from 0 to 1");
      deltas.push_back(seconds);
    }
    return deltas;
  }

 private:
  // A reference, not a copy: the string given to the constructor must outlive the reader.
  const std::string& name_;
};

}  // namespace

// The path serves twice, as the file to open and as the name shown in errors.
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
  // Unknown keys are refused, not skipped, so a misspelt "deltas" cannot silently fall back to the
  // fixed step.
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "events" && it.key() != "deltas")
      reader.Fail("/" + JsonPointerToken(it.key()), "unknown key");
  if (!root.contains("events")) reader.Fail("", "missing \"events\"");
  const nlohmann::json& list = root["events"];
  if (!list.is_array()) reader.Fail("/events", "expected an array of events");
  if (list.size() > InputScriptLimits::kMaxEvents)
    reader.Fail("/events",
                "more than " + std::to_string(InputScriptLimits::kMaxEvents) + " events");

  InputScript script;
  if (root.contains("deltas")) script.deltas_ = reader.ReadDeltas(root["deltas"]);
  script.events_.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = "/events/" + std::to_string(i);
    const nlohmann::json& item = list[i];
    if (!item.is_object()) reader.Fail(at, "expected an event object");
    Event event;
    // Counted across the whole object because keys may come in any order: "frame" together with
    // "t" gives 2, neither gives 0, and both cases fail after the loop.
    int whenCount = 0;
    int actionCount = 0;
    for (auto it = item.begin(); it != item.end(); ++it) {
      const std::string& key = it.key();
      const nlohmann::json& value = it.value();
      const std::string place = at + "/" + JsonPointerToken(key);
      if (key == "frame") {
        ++whenCount;
        // The integer test refuses 2.0 as well as 2.5, since both are parsed as floating point.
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
      } else if (key == "key" || key == "keydown" || key == "keyup") {
        ++actionCount;
        event.action = key == "key"       ? Action::Key
                       : key == "keydown" ? Action::KeyDown
                                          : Action::KeyUp;
        event.key = reader.ReadKey(value, place);
      } else {
        reader.Fail(place, "unknown key");
      }
    }
    if (whenCount != 1) reader.Fail(at, "expected exactly one of \"frame\" or \"t\"");
    if (actionCount != 1)
      reader.Fail(at,
                  "expected exactly one of \"tap\", \"down\", \"up\", \"move\", \"key\", "
                  "\"keydown\" or \"keyup\"");
    // An event's index in this vector is its place in the file, which TakeDue relies on to restore
    // file order.
    script.events_.push_back(event);
  }
  script.SortQueues();
  return script;
}

// The queues hold indices, not pointers, so they stay valid when the script is copied or moved.
// The sorts are stable: events at frames 5, 2 and 5 give the order 1, 0, 2, keeping the two at
// frame 5 in file order.
void InputScript::SortQueues() {
  for (uint32_t i = 0; i < events_.size(); ++i)
    (events_[i].atFrame ? byFrame_ : byTime_).push_back(i);
  std::stable_sort(byFrame_.begin(), byFrame_.end(),
                   [&](uint32_t a, uint32_t b) { return events_[a].frame < events_[b].frame; });
  std::stable_sort(byTime_.begin(), byTime_.end(),
                   [&](uint32_t a, uint32_t b) { return events_[a].time < events_[b].time; });
  due_.reserve(events_.size());
  releasing_.reserve(events_.size());
}

// The clock hasn't begun the frame yet, so its count is one behind. At time 1.0 with a time scale
// of 2, a real delta of 0.5 feeds everything due by 2.0.
void InputScript::Feed(const Clock& clock, float realDelta) {
  // The frame about to run advances the clocks exactly as Clock::BeginFrame will.
  const float scaledDelta = realDelta * clock.TimeScale();
  FeedFrame(clock.FrameCount() + 1, clock.Time() + static_cast<double>(scaledDelta));
}

void InputScript::TakeDue(uint64_t frame, double time) {
  // Scaled time is a sum of float deltas; a tolerance keeps "t": 2.5 from slipping a frame.
  constexpr double kTimeTolerance = 1e-6;
  due_.clear();
  // Compares with "at most", so events of frames that were never fed are delivered late instead of
  // blocking the queue.
  while (nextByFrame_ < byFrame_.size() && events_[byFrame_[nextByFrame_]].frame <= frame)
    due_.push_back(byFrame_[nextByFrame_++]);
  // An event at 2.5 is due at time 2.4999995, because adding the tolerance gives 2.5000005.
  while (nextByTime_ < byTime_.size() &&
         time + kTimeTolerance >= events_[byTime_[nextByTime_]].time)
    due_.push_back(byTime_[nextByTime_++]);
  // Merges the two queues by file position: a timed event at index 0 and a frame event at index 3
  // are collected as 3, 0 and start as 0, 3.
  std::sort(due_.begin(), due_.end());
}

// Taps and key presses do only their first half here and return early as Releasing; the other
// actions are complete after one call and fall through to Done.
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
    case Action::KeyDown:
      InputState::KeyDown(event.key);
      break;
    case Action::KeyUp:
      InputState::KeyUp(event.key);
      break;
  }
  event.progress = Progress::Done;
}

// Releases come before new events, so a tap at frame 5 goes down in 5 and up in 6, and another tap
// at frame 6 presses only after that release. The list is cleared before new presses join it;
// otherwise the next call would release the old ones again.
void InputScript::FeedFrame(uint64_t frame, double time) {
  for (const uint32_t index : releasing_) {
    Event& event = events_[index];
    if (event.action == Action::Tap)
      InputState::PointerUp(event.position);
    else
      InputState::KeyUp(event.key);
    event.progress = Progress::Done;
  }
  releasing_.clear();
  TakeDue(frame, time);
  for (const uint32_t index : due_) {
    Start(events_[index]);
    if (events_[index].progress == Progress::Releasing) releasing_.push_back(index);
  }
}

// A tap in the last event keeps this false for one more frame, until its release is fed. The due
// list needs no test, since FeedFrame starts everything in it before returning.
bool InputScript::Finished() const {
  return releasing_.empty() && nextByFrame_ == byFrame_.size() && nextByTime_ == byTime_.size();
}

}  // namespace rs
