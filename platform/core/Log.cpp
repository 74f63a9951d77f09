#include "platform/core/Log.h"

#include <cstdio>

namespace rs {

std::vector<Log::Entry>& Log::Sinks() {
  static std::vector<Entry> sinks;
  return sinks;
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& sinks = Sinks();
  if (sinks.empty()) {
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                 text.data());
    return;
  }
  for (auto& entry : sinks) entry.sink(level, text);
}

int Log::AddSink(Sink sink) {
  static int nextToken = 1;
  Sinks().push_back({nextToken, std::move(sink)});
  return nextToken++;
}

void Log::RemoveSink(int token) {
  std::erase_if(Sinks(), [token](const Entry& e) { return e.token == token; });
}

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

}  // namespace rs
