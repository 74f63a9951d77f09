#include "platform/backends/web/BrowserStorage.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"

namespace rs {

namespace {

struct StorageState {
  std::string folder;
  std::function<void(const std::string&)> ready;
  bool mounted = false;
  uint64_t copiedWrites = 0;
  bool copying = false;
  bool wanted = false;  // a write not yet copied
  bool failing = false;
  int framesToRetry = 0;
};

StorageState& State() {
  static StorageState state;
  return state;
}

// Mounts IDBFS at the folder and reads IndexedDB into it; rs_storage_loaded gets whether it is
// mounted and the error text (empty for none). FS.syncfs's errors are DOMExceptions or errno errors: their name and message
// say which ("QuotaExceededError", "the quota has been exceeded").
EM_JS(void, rs_idbfs_mount, (const char* path), {
  var folder = UTF8ToString(path);
  function done(mounted, error) {
    var text = error ? String(error.name || "Error") + ": " + String(error.message || error) : "";
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    _rs_storage_loaded(mounted, buffer);
    _free(buffer);
  }
  try {
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
  } catch (error) {
    done(0, error);
    return;
  }
  FS.syncfs(true, function(error) { done(1, error); });
});

EM_JS(void, rs_idbfs_copy, (), {
  FS.syncfs(false, function(error) {
    var text = error ? String(error.name || "Error") + ": " + String(error.message || error) : "";
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    _rs_storage_copied(buffer);
    _free(buffer);
  });
});

// A page being hidden may not come back (a phone closes background tabs): copy what is left.
EM_JS(void, rs_watch_page_hiding, (), {
  var flush = function() { _rs_storage_flush(); };
  document.addEventListener("visibilitychange", function() {
    if (document.visibilityState === "hidden") flush();
  });
  window.addEventListener("pagehide", flush);
});

void StartCopy() {
  StorageState& state = State();
  state.copying = true;
  state.wanted = false;
  rs_idbfs_copy();
}

}  // namespace

void BrowserStorage::Mount(const std::string& folder,
                           std::function<void(const std::string&)> ready) {
  StorageState& state = State();
  state.folder = folder;
  state.ready = std::move(ready);
  rs_watch_page_hiding();
  rs_idbfs_mount(folder.c_str());
}

void BrowserStorage::AfterFrame(const PreferenceStore& store) {
  StorageState& state = State();
  if (!state.mounted) return;
  if (store.Writes() != state.copiedWrites) {
    state.copiedWrites = store.Writes();
    state.wanted = true;
  }
  if (state.copying || !state.wanted) return;
  if (state.failing && --state.framesToRetry > 0) return;
  StartCopy();
}

void BrowserStorage::FlushNow() {
  StorageState& state = State();
  if (state.mounted && state.wanted && !state.copying) StartCopy();
}

bool BrowserStorage::Failing() { return State().failing; }

}  // namespace rs

extern "C" {

EMSCRIPTEN_KEEPALIVE void rs_storage_loaded(int mounted, const char* error) {
  rs::StorageState& state = rs::State();
  const std::string text = error ? error : "";
  // What could not be read is never written over: the page copies nothing back then.
  state.mounted = mounted != 0 && text.empty();
  if (!text.empty())
    rs::Log::Error("Preferences: the browser's storage cannot be read (" + text +
                   "); this page keeps them until it closes");
  if (auto ready = std::exchange(state.ready, nullptr)) ready(text);
}

EMSCRIPTEN_KEEPALIVE void rs_storage_copied(const char* error) {
  rs::StorageState& state = rs::State();
  state.copying = false;
  const std::string text = error ? error : "";
  if (text.empty()) {
    if (state.failing)
      rs::Log::Info("Preferences: the browser's storage takes them again; nothing was lost");
    state.failing = false;
    return;
  }
  state.wanted = true;
  state.framesToRetry = rs::BrowserStorage::kRetryFrames;
  if (!state.failing)
    rs::Log::Error("Preferences: the browser's storage refused them (" + text +
                   "); they are kept on this page and stored again once it has room");
  state.failing = true;
}

EMSCRIPTEN_KEEPALIVE void rs_storage_flush() { rs::BrowserStorage::FlushNow(); }

}  // extern "C"
