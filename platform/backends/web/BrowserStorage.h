#pragma once

#include <cstdint>
#include <string>

namespace rs {

class PreferenceStore;

/// Keeps the data folder (the preference file) in the browser's IndexedDB. The page's
/// storage.pre.js mounts emscripten's IDBFS at the folder and reads IndexedDB into it before the
/// program starts; the folder's files are copied back after each frame-end commit that wrote the
/// file, so a reload shows what was stored.
///
/// Faults follow the desktop's rules for a disk: IndexedDB that cannot be read (a private
/// window that refuses it) is never written over, and the run keeps its preferences for the
/// page's life, logged once; a copy that fails (a full storage quota is a full disk) is logged
/// once, kept pending and tried again every kRetryFrames frames, and a later success is logged
/// too. A second tab of the game is a second instance: it reads what is stored and keeps its
/// own changes for its life, never writing them over the first tab's (storage.pre.js holds a Web
/// Lock for the tab that keeps the data). Process-wide, like the page's one file system.
class BrowserStorage {
 public:
  BrowserStorage() = delete;

  /// Frame ends between two tries of a copy that failed.
  static constexpr int kRetryFrames = 30;

  /// Takes what storage.pre.js found and returns the data folder ("/data"); logs why IndexedDB
  /// is not used when it is not. Called once, before the preference file is opened.
  static std::string Open();
  /// Called at the end of each frame: copies the folder to IndexedDB when `store` wrote since
  /// the last copy, or a failed copy is due again. At most one copy runs at a time; a write
  /// made while one runs is copied once it ends.
  static void AfterFrame(const PreferenceStore& store);
  /// Starts a copy now if anything is still to copy (the page is being hidden or closed).
  static void FlushNow();
  /// True while the last copy failed and the folder holds changes IndexedDB does not.
  static bool Failing();
};

}  // namespace rs
