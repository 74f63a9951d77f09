/*
 * Copies the data folder to the browser's IndexedDB after the preference store has written, with
 * one copy in flight at a time. Open takes the page's start-up answer and decides whether copying
 * happens at all. AfterFrame then compares write counts and starts copies, and the browser reports
 * each result through rs_storage_copied, which settles or re-arms the shared StorageState. Open
 * must come first: kept starts false, and AfterFrame and FlushNow do nothing until it is set.
 */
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
  bool kept = false;  // the folder is IndexedDB's, read when the page started
  // The store's write count when a copy was last asked for, not when one succeeded; a failed copy
  // is remembered by wanted instead.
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

// What storage.pre.js left: the folder, whether IndexedDB holds it, and why not, as one text
// "kept|error|folder" the caller frees.
// clang-format off
EM_JS(char*, rs_storage_found, (), {
  var state = Module["rsStorage"] || {folder : "/data", kept : false, error : "no storage.pre.js"};
  var text =
      (state.kept ? "1" : "0") + "|" + state.error.split("|").join("/") + "|" + state.folder;
  var size = lengthBytesUTF8(text) + 1;
  var buffer = _malloc(size);
  stringToUTF8(text, buffer, size);
  return buffer;
});
// clang-format on

// clang-format off
EM_JS(void, rs_idbfs_copy, (), {
  FS.syncfs(
      false, function(error) {
        var text =
            error ? String(error.name || "Error") + ": " + String(error.message || error) : "";
        var size = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        _rs_storage_copied(buffer);
        _free(buffer);
      });
});
// clang-format on

// A page being hidden may not come back (a phone closes background tabs): copy what is left.
// clang-format off
EM_JS(void, rs_watch_page_hiding, (), {
  var flush = function() { _rs_storage_flush(); };
  document.addEventListener(
      "visibilitychange", function() {
        if (document.visibilityState == "hidden") flush();
      });
  window.addEventListener("pagehide", flush);
});
// clang-format on

void StartCopy() {
  StorageState& state = State();
  state.copying = true;
  // Cleared before the copy starts, so a write noticed while it runs sets it again and gets a copy
  // of its own.
  state.wanted = false;
  rs_idbfs_copy();
}

}  // namespace

std::string BrowserStorage::Open() {
  std::unique_ptr<char, decltype(&std::free)> found(rs_storage_found(), &std::free);
  const std::string text = found ? found.get() : "0|no answer|/data";
  // Bars inside the error were replaced by slashes, so the first two are the separators. For
  // "1||/data" they are at 1 and 2: the error is empty and the folder starts at 3.
  const size_t first = text.find('|');
  const size_t second = text.find('|', first + 1);
  const std::string error = text.substr(first + 1, second - first - 1);
  State().kept = text.starts_with('1');
  if (!State().kept)
    Log::Error("Preferences: not kept in the browser's storage (" + error +
               "); this page keeps its changes until it closes");
  rs_watch_page_hiding();
  return text.substr(second + 1);
}

void BrowserStorage::AfterFrame(const PreferenceStore& store) {
  StorageState& state = State();
  if (!state.kept) return;
  if (store.Writes() != state.copiedWrites) {
    state.copiedWrites = store.Writes();
    state.wanted = true;
  }
  if (state.copying || !state.wanted) return;
  // Counts down only while a copy is owed and none is running. From 30, 29 calls return here and
  // the 30th starts the next try.
  if (state.failing && --state.framesToRetry > 0) return;
  StartCopy();
}

void BrowserStorage::FlushNow() {
  StorageState& state = State();
  // Passes over the retry countdown, since a hidden page may get no further frames.
  if (state.kept && state.wanted && !state.copying) StartCopy();
}

bool BrowserStorage::Failing() { return State().failing; }

}  // namespace rs

extern "C" {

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
  // StartCopy cleared this when the failed copy began; without setting it again the changes would
  // wait for the next write.
  state.wanted = true;
  state.framesToRetry = rs::BrowserStorage::kRetryFrames;
  if (!state.failing)
    rs::Log::Error("Preferences: the browser's storage refused them (" + text +
                   "); they are kept on this page and stored again once it has room");
  state.failing = true;
}

EMSCRIPTEN_KEEPALIVE void rs_storage_flush() { rs::BrowserStorage::FlushNow(); }

}  // extern "C"
