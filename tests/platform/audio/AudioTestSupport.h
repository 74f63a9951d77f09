#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/core/Log.h"

namespace rs::test {

/// One of the packaged sound effects, by file name.
inline std::string SoundFile(std::string_view name) {
  return std::string(RS_SOURCE_DIR) + "/assets/Sounds/" + std::string(name);
}

/// A path in the temporary folder that no other test process uses.
inline std::filesystem::path TempPath(std::string_view name) {
  return std::filesystem::temp_directory_path() /
         (std::string(name) + "_" + std::to_string(getpid()));
}

/// Collects the warnings logged while it lives.
class WarningLog {
 public:
  WarningLog()
      : token_(Log::AddSink([this](LogLevel level, std::string_view text) {
          if (level == LogLevel::Warning) lines_.emplace_back(text);
        })) {}
  ~WarningLog() { Log::RemoveSink(token_); }
  WarningLog(const WarningLog&) = delete;
  WarningLog& operator=(const WarningLog&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  /// True when exactly one warning was logged and it contains `text`.
  bool OneMentioning(std::string_view text) const {
    return lines_.size() == 1 && lines_[0].find(text) != std::string::npos;
  }

 private:
  std::vector<std::string> lines_;
  int token_;
};

}  // namespace rs::test
