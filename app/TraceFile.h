#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace rs {

/// The --trace file. Lines are buffered; the first failed write is kept so the run can end with
/// it (a full disk must not end a run as a success).
class TraceFile {
 public:
  /// Opens nothing: Write and Close then do nothing.
  TraceFile() = default;
  /// Creates or truncates `path`. Throws BadOption with the system's reason when it cannot.
  explicit TraceFile(const std::string& path);

  /// Appends `line` and a newline; after a failure it writes nothing more.
  void Write(const std::string& line);
  /// Writes what is buffered and closes the file.
  void Close();
  /// Empty while every write went through, else "PATH: cannot write the trace: REASON".
  const std::string& Error() const { return error_; }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  void Fail(int error);

  std::string path_;
  std::unique_ptr<std::FILE, Closer> file_;
  std::string error_;
};

}  // namespace rs
