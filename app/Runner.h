#pragma once

#include <fstream>
#include <map>
#include <string>

#include "app/Options.h"

namespace rs {

/// Runs a scene for the command line: loads it, steps frames at a fixed delta, writes the trace
/// and prints the summary line. Returns the process exit status.
class Runner {
 public:
  explicit Runner(Options options) : options_(std::move(options)) {}
  int Run();

 private:
  void OpenTrace();
  void WriteEvent(const std::string& line);
  void PrintSummary(long frames) const;

  Options options_;
  std::ofstream trace_;
  std::map<std::string, long> counts_;
  std::string lastOutcome_ = "none";
};

}  // namespace rs
