#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/storage/PreferenceStore.h"

namespace rs {

class Engine;

/// The preference store of the running engine, in the engine's static style. Until Open is
/// called an engine's store is kept in memory only. The store commits at the end of every frame
/// and when the engine is destroyed (the app quits), so a set is on disk one frame later.
/// Every call throws std::logic_error when no engine exists.
class PlayerPrefs {
 public:
  PlayerPrefs() = delete;

  /// The name of the store file inside the data folder.
  static constexpr const char* kFileName = "prefs.sqlite3";

  /// Opens DATA_DIR/prefs.sqlite3 as the engine's store, replacing its memory-only one (whose
  /// values are dropped: call before anything is set). A file that is only unavailable is kept
  /// and tried again (see PreferenceStore); a damaged file that cannot be moved aside is logged
  /// as an error and the engine keeps a memory-only store, so the app still runs.
  static void Open(Engine& engine, const std::filesystem::path& dataDir);
  /// The running engine's store.
  static PreferenceStore& Store();
  /// `engine`'s store, whether or not it is running.
  static PreferenceStore& StoreOf(Engine& engine);

  static int GetInt(std::string_view key, int defaultValue = 0) {
    return Store().GetInt(key, defaultValue);
  }
  static float GetFloat(std::string_view key, float defaultValue = 0) {
    return Store().GetFloat(key, defaultValue);
  }
  static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
    return Store().GetString(key, defaultValue);
  }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
  }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  /// Commits now instead of at the frame's end; see PreferenceStore::Commit.
  static bool Save() { return Store().Commit(); }
};

/// The data folder when --data-dir is not given: $XDG_DATA_HOME/railstrike when that variable
/// holds an absolute path, else $HOME/.local/share/railstrike. Throws StorageError when neither
/// variable is usable.
std::filesystem::path DefaultDataDir();
/// Creates the data folder (and its parents) when missing; throws StorageError naming the folder
/// when it cannot be created or is not a folder.
void PrepareDataDir(const std::filesystem::path& dir);

}  // namespace rs
