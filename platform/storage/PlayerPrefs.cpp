/*
 * Ties one preference store to an engine and works out the folder for its file. An engine
 * extension owns the store, so lookups reach it through the engine and the frame loop commits it.
 * The folder must exist before the store is opened, because SQLite creates a missing file but not
 * its parent folders.
 */
#include "platform/storage/PlayerPrefs.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/EngineExtension.h"
#include "platform/core/Log.h"

namespace rs {

namespace {

/// An engine's store, committed at every frame's end; destroyed (and so committed) with the
/// engine, after every object of the scene.
class PreferencesExtension : public EngineExtension {
 public:
  void FrameEnd() override { store->CommitAtFrameEnd(); }
  // Never null: it starts memory-only, so frame ends and lookups before opening need no check.
  std::unique_ptr<PreferenceStore> store = std::make_unique<PreferenceStore>();
};

}  // namespace

void PlayerPrefs::Open(Engine& engine, const std::filesystem::path& dataDir) {
  auto& extension = engine.Extension<PreferencesExtension>();
  try {
    // The new store is built completely before the old one is destroyed; if its constructor
    // throws, the assignment never happens.
    extension.store = std::make_unique<PreferenceStore>(dataDir / kFileName);
  } catch (const StorageError& e) {
    Log::Error(std::string("Preferences: ") + e.what() + "; this run keeps them in memory only");
    extension.store = std::make_unique<PreferenceStore>();
  }
}

PreferenceStore& PlayerPrefs::Store() {
  Engine* engine = Engine::CurrentFor("PlayerPrefs");
  if (!engine)
    throw std::logic_error("PlayerPrefs: no engine is running (or several and none runs)");
  return *engine->Extension<PreferencesExtension>().store;
}

PreferenceStore& PlayerPrefs::StoreOf(Engine& engine) {
  return *engine.Extension<PreferencesExtension>().store;
}

std::filesystem::path DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative or empty value counts as unset: "data" falls through to HOME.
  if (xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "railstrike";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "railstrike";
  throw StorageError("no data folder: neither XDG_DATA_HOME nor HOME is set");
}

void PrepareDataDir(const std::filesystem::path& dir) {
  std::error_code error;
  // A folder that already exists is not an error here.
  std::filesystem::create_directories(dir, error);
  if (error)
    throw StorageError(dir.string() + ": cannot create the data folder: " + error.message());
  // Also false when the status query itself fails, so that case throws too.
  if (!std::filesystem::is_directory(dir, error))
    throw StorageError(dir.string() + ": the data folder is not a folder");
}

}  // namespace rs
