/*
 * Collects input events and frame deltas in memory and turns them into JSON with the keys that
 * InputScript reads. BeginFrame has to run before a frame's reports, because OnInput stamps each
 * event with the frame number it stored. Save builds the text first and replaces the target only
 * once a complete file exists.
 */
#include "platform/backends/headless/InputRecorder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace rs {

namespace {

nlohmann::json Point(Vector2 position) { return nlohmann::json::array({position.x, position.y}); }

const char* ActionName(InputEvent::Kind kind) {
  switch (kind) {
    case InputEvent::Kind::PointerDown:
      return "down";
    case InputEvent::Kind::PointerMove:
      return "move";
    case InputEvent::Kind::PointerUp:
      return "up";
    case InputEvent::Kind::KeyDown:
      return "keydown";
    case InputEvent::Kind::KeyUp:
      return "keyup";
  }
  return "move";
}

bool IsPointer(InputEvent::Kind kind) {
  return kind == InputEvent::Kind::PointerDown || kind == InputEvent::Kind::PointerMove ||
         kind == InputEvent::Kind::PointerUp;
}

}  // namespace

void InputRecorder::BeginFrame(uint64_t frame, float delta) {
  frame_ = frame;
  deltas_.push_back(delta);
}

void InputRecorder::OnInput(const InputEvent& event) {
  // Moves only place the pointer: of several in a row within a frame the last is what counts.
  const bool move = event.kind == InputEvent::Kind::PointerMove;
  // Moves to (1,1) and (5,5), a press, then a move to (6,6) in one frame leave three events: the
  // move to (5,5), the press and the last move. Only the newest event is compared, so order around
  // presses is kept.
  if (move && !events_.empty() && events_.back().frame == frame_ &&
      events_.back().event.kind == InputEvent::Kind::PointerMove) {
    events_.back().event.position = event.position;
    return;
  }
  events_.push_back({frame_, event});
}

std::string InputRecorder::ToText() const {
  // The ordered JSON type keeps insertion order, so "frame" is written before the action and
  // "events" before "deltas".
  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  for (const Recorded& recorded : events_) {
    nlohmann::ordered_json item;
    item["frame"] = recorded.frame;
    const char* action = ActionName(recorded.event.kind);
    if (IsPointer(recorded.event.kind))
      item[action] = Point(recorded.event.position);
    else
      item[action] = std::string(KeyCodeName(recorded.event.key));
    events.push_back(std::move(item));
  }
  nlohmann::ordered_json root;
  root["events"] = std::move(events);
  root["deltas"] = deltas_;
  return root.dump() + "\n";
}

void InputRecorder::Save(const std::string& path) const {
  const std::string temporary = path + ".recording";
  const std::string text = ToText();
  {
    // The inner scope closes the stream before the rename below.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes buffered bytes out now, so that a failed write shows in the stream state tested next.
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      throw std::runtime_error("--record: cannot write " + path);
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::remove(temporary.c_str());
    throw std::runtime_error("--record: cannot write " + path + ": " + error.message());
  }
}

}  // namespace rs
