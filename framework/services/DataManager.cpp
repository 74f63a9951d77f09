#include "framework/services/DataManager.h"

// The DataManager facade: its claim on the engine and the host of its routines. The operations
// live in DataManagerText, DataManagerCachePaths, DataManagerDownloads, DataManagerImageCheck,
// DataManagerColours and DataManagerEnums.

#include "platform/core/Log.h"
#include "platform/storage/WholeFile.h"

namespace rs {

void DataManager::Awake() {
  if (!EngineSingleton<DataManager>::Claim(*this)) return;
  const std::string folder = CacheFolder();
  if (!folder.empty()) WholeFile::RemovePartialFiles(folder);
}

DataManager* DataManager::Host(std::string_view what) {
  DataManager* host = Instance();
  if (!host) Log::Error("DataManager: no DataManager in the scene to run " + std::string(what));
  return host;
}

}  // namespace rs
