/*
 * Fans each log line out to the registered sinks, or prints it to standard error while there are
 * none.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace rs {

std::vector<Log::Entry>& Log::Sinks() {
  // Built on first use, so code that logs during static initialisation finds the list ready.
  static std::vector<Entry> sinks;
  return sinks;
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& sinks = Sinks();
  if (sinks.empty()) {
    const std::string line = Format(level, text) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    return;
  }
  for (auto& entry : sinks) entry.sink(level, text);
}

std::string Log::Format(LogLevel level, std::string_view text) {
  std::string line = LevelName(level);
  line += ": ";
  line += text;
  return line;
}

int Log::AddSink(Sink sink) {
  static int nextToken = 1;
  // Tokens count up from 1 and are not handed out again after a removal, so an old token matches
  // nothing.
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
