/*
 * Writes trace lines through a buffered C stream and keeps the first failure as text, which stops
 * later writes and outlasts the close.
 */
#include "app/TraceFile.h"

#include <cerrno>
#include <cstring>

#include "app/CommandLine.h"
#include "platform/core/OneLine.h"

namespace rs {

TraceFile::TraceFile(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
  if (!file_)
    throw BadOption(OneLine("--trace: cannot open " + path + ": " + std::strerror(errno)));
}

void TraceFile::Write(const std::string& line) {
  if (!file_ || !error_.empty()) return;
  if (std::fwrite(line.data(), 1, line.size(), file_.get()) != line.size() ||
      std::fputc('\n', file_.get()) == EOF)
    Fail(errno);
}

void TraceFile::Close() {
  if (!file_) return;
  // Released so that the deleter cannot close the stream a second time; a repeated Close finds
  // null and returns.
  std::FILE* file = file_.release();
  const bool flushed = std::fflush(file) == 0;
  // Saved now because fclose may overwrite errno before the flush failure is reported.
  const int flushError = errno;
  const bool closed = std::fclose(file) == 0;
  if (error_.empty() && !flushed) Fail(flushError);
  if (error_.empty() && !closed) Fail(errno);
}

void TraceFile::Fail(int error) {
  error_ = OneLine(path_ + ": cannot write the trace: " + std::strerror(error));
}

}  // namespace rs
