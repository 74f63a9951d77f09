/*
 * A log sink, added on construction and removed on destruction, copies error texts into a public
 * list and skips other levels.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace rs::test {

/// Collects the error lines logged while it lives.
class ErrorLog {
 public:
  ErrorLog()
      : token_(Log::AddSink([this](LogLevel level, std::string_view text) {
          if (level == LogLevel::Error) lines.emplace_back(text);
        })) {}
  ~ErrorLog() { Log::RemoveSink(token_); }
  // The sink captures `this`, and a copy would remove the same token again.
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;
  std::vector<std::string> lines;

 private:
  int token_;
};

}  // namespace rs::test
