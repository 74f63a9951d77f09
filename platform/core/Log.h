#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

enum class LogLevel { Info, Warning, Error };

/// The platform's log: plain text lines at three levels, fanned out to the registered sinks.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  /// Sends one line to every sink; with no sink it goes to standard error as Format gives it.
  static void Write(LogLevel level, std::string_view text);
  /// The line as printed for a reader, "LEVEL: text" ("error: no such file"): the one shape of
  /// a log line on standard error, whoever prints it.
  static std::string Format(LogLevel level, std::string_view text);
  /// Adds a sink and returns a token for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int token);
  /// "info", "warning" or "error".
  static const char* LevelName(LogLevel level);

 private:
  struct Entry {
    int token;
    Sink sink;
  };
  static std::vector<Entry>& Sinks();
};

}  // namespace rs
