#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/AssetFolder.h"
#include "app/OpenHost.h"
#include "app/Options.h"
#include "app/TraceFile.h"
#include "platform/core/Trace.h"

namespace rs {

class Engine;
class Host;
class InputRecorder;
class FileWatcher;

/// Runs a scene for the command line: loads it, steps frames with scripted or automatic input,
/// writes the trace and prints the summary line. Returns the exit status. The frames play on the
/// host `openHost` gives (OpenHost: the desktop window, which draws them and feeds its input
/// too, or a headless run at a fixed delta); the runner only talks to the Host interface.
class Runner {
 public:
  /// Finds the assets folder; throws BadOption when --assets names no folder.
  explicit Runner(Options options, HostOpener openHost = OpenHost);
  ~Runner();
  /// Throws BadOption when the trace cannot be opened, SceneError or InputScriptError for a bad
  /// file; a trace that cannot be written, or a summary that cannot, ends the run with status 1.
  int Run();

 private:
  void OpenTrace();
  void OpenPreferences(Engine& engine) const;
  /// Sets the cache folder (--cache-dir, else the XDG one) and creates it unless --check runs;
  /// throws BadOption naming it when it cannot be made.
  void OpenCacheFolder() const;
  /// Sets the application services the scene reads: data folder, network and its time-out,
  /// the host's URL handler.
  void ApplyDeviceOptions(const Host& host) const;
  void WriteEvent(const std::string& line, const Trace::Fields& event);
  void PrintSummary(long frames) const;
  int Check(const Engine& engine) const;
  /// A new engine with its clock and preferences, the scene not yet loaded.
  std::unique_ptr<Engine> CreateStage() const;
  /// Loads the scene into `engine` and attaches it to the host; throws for a bad scene.
  void LoadStage(Engine& engine, Host& host);
  /// The watcher of the stage's files for --watch; null without it.
  std::unique_ptr<FileWatcher> WatchStage() const;
  /// The stage started afresh from its files, or `running` with the error shown on screen when
  /// they do not load.
  std::unique_ptr<Engine> ReloadStage(std::unique_ptr<Engine> running, Host& host);
  /// Plays frames until the run ends, or until `watcher` sees a change (then reloadWanted_).
  long Play(Engine& engine, Host& host, FileWatcher* watcher);
  /// Frames a limited run plays: --frames, a recorded session's own length where the host steps
  /// its times (`replayed` frames), or the safety cap of --autoplay.
  long FrameLimit(size_t replayed) const;
  /// Writes the session's input to --record's file.
  void SaveRecording(Engine& engine);
  /// Closes the trace; false, after the error line, when any of it could not be written.
  bool CloseTrace();

  Options options_;
  HostOpener openHost_;
  AssetFolder assets_;
  TraceFile trace_;
  std::map<std::string, long> counts_;
  std::string playerName_;
  bool runOpen_ = false;
  long finishedRuns_ = 0;
  std::string outcome_ = "none";
  std::unique_ptr<InputRecorder> recorder_;
  bool reloadWanted_ = false;
  /// --autoplay without --frames stopped at its cap before its runs had ended.
  bool autoplayCapReached_ = false;
};

}  // namespace rs
