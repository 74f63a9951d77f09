#include "app/Runner.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/math/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EngineComponents.h"
#include "platform/scene/SceneLoader.h"

namespace rs {
namespace {

/// The packaged assets: beside the binary's source tree.
std::filesystem::path AssetsRoot() { return std::filesystem::path(RS_SOURCE_DIR) / "assets"; }

std::string EventName(const std::string& line) {
  // Lines start {"frame":N,"t":T,"ev":"NAME" ...; parse rather than guess.
  return nlohmann::json::parse(line).value("ev", "");
}

}  // namespace

void Runner::OpenTrace() {
  if (options_.trace.empty()) return;
  trace_.open(options_.trace, std::ios::binary | std::ios::trunc);
  if (!trace_) throw std::runtime_error(options_.trace + ": cannot open the trace file");
}

void Runner::WriteEvent(const std::string& line) {
  const std::string ev = EventName(line);
  ++counts_[ev];
  if (ev == "finish" && lastOutcome_ == "pending") lastOutcome_ = "won";
  if (ev == "player_die" && lastOutcome_ == "pending") lastOutcome_ = "lost";
  if (trace_) trace_ << line << '\n';
}

void Runner::PrintSummary(long frames) const {
  auto count = [&](const char* ev) {
    auto it = counts_.find(ev);
    return it == counts_.end() ? 0L : it->second;
  };
  nlohmann::ordered_json summary;
  summary["outcome"] = lastOutcome_ == "pending" ? "none" : lastOutcome_;
  summary["frames"] = frames;
  summary["shots"] = count("shot");
  summary["hits"] = count("hit");
  summary["kills"] = count("die");
  summary["runs"] = count("run_end");
  std::cout << summary.dump() << std::endl;
}

int Runner::Run() {
  RegisterEngineComponents();
  RegisterGameComponents();
  Random::InitState(options_.seed);
  OpenTrace();

  Engine engine;
  Trace::SetSink([this](const std::string& line) { WriteEvent(line); });
  const int logSink = Log::AddSink([](LogLevel level, std::string_view text) {
    Trace::Emit("log", {{"level", Log::LevelName(level)}, {"text", text}});
    if (level != LogLevel::Info)
      std::cerr << Log::LevelName(level) << ": " << std::string(text) << '\n';
  });

  SceneLoader::Load(engine, options_.scene, AssetsRoot());
  lastOutcome_ = "pending";
  long frames = 0;
  for (; frames < options_.frames; ++frames) engine.Step(options_.dt);

  Log::RemoveSink(logSink);
  Trace::SetSink(nullptr);
  trace_.flush();
  PrintSummary(frames);
  return 0;
}

}  // namespace rs
