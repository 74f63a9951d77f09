#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/AssetFolder.h"
#include "app/Options.h"
#include "app/TraceFile.h"
#include "platform/core/Trace.h"

namespace rs {

class DesktopWindow;
class Engine;

/// Runs a scene for the command line: loads it, steps frames at a fixed delta with scripted or
/// automatic input, writes the trace and prints the summary line. Returns the exit status.
/// Without --headless the frames are drawn in a desktop window, which feeds its input too.
class Runner {
 public:
  /// Finds the assets folder; throws BadOption when --assets names no folder.
  explicit Runner(Options options);
  /// Throws BadOption when the trace cannot be opened, SceneError or InputScriptError for a bad
  /// file; a trace that cannot be written, or a summary that cannot, ends the run with status 1.
  int Run();

 private:
  void OpenTrace();
  void ApplyScreenOptions() const;
  void OpenPreferences(Engine& engine) const;
  /// Sets the application services the scene reads: data folder, network, URL handler.
  void ApplyDeviceOptions(bool windowed) const;
  void WriteEvent(const std::string& line, const Trace::Fields& event);
  void PrintSummary(long frames) const;
  int Check(const Engine& engine) const;
  std::unique_ptr<DesktopWindow> OpenWindow() const;
  long Play(Engine& engine, DesktopWindow* window);
  /// Closes the trace; false, after the error line, when any of it could not be written.
  bool CloseTrace();

  Options options_;
  AssetFolder assets_;
  TraceFile trace_;
  std::map<std::string, long> counts_;
  std::string playerName_;
  bool runOpen_ = false;
  long finishedRuns_ = 0;
  std::string outcome_ = "none";
};

}  // namespace rs
