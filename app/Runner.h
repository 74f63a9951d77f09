#pragma once

#include <fstream>
#include <map>
#include <string>

#include "app/Options.h"

namespace rs {

class Engine;

/// Runs a scene for the command line: loads it, steps frames at a fixed delta with scripted or
/// automatic input, writes the trace and prints the summary line. Returns the exit status.
class Runner {
 public:
  explicit Runner(Options options) : options_(std::move(options)) {}
  int Run();

 private:
  void OpenTrace();
  void ApplyScreenOptions() const;
  void WriteEvent(const std::string& line);
  void PrintSummary(long frames) const;
  int Check(const Engine& engine) const;
  long Play(Engine& engine);

  Options options_;
  std::ofstream trace_;
  std::map<std::string, long> counts_;
  std::string playerName_;
  bool runOpen_ = false;
  long finishedRuns_ = 0;
  std::string outcome_ = "none";
};

}  // namespace rs
