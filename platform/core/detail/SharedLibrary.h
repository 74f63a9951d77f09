#pragma once

// A library the program does not link but opens with dlopen when it first needs it, so that a
// start that never needs it (a headless run never opens an audio device) does not map it and the
// libraries it brings. Native builds only: the browser build links its libraries statically.

#include <mutex>
#include <string>

namespace rs::detail {

/// One library opened by soname and kept open until the program ends, for its functions to be
/// looked up.
class SharedLibrary {
 public:
  /// Opens `soname` (the name of the major version the headers were built against, so that
  /// another major version is never taken for it); an empty library, with `error` set to "cannot
  /// load SONAME: REASON", when it cannot be.
  static SharedLibrary Open(const char* soname, std::string& error);
  /// Tests: later Opens of `soname` open `replacement` instead (a name that does not exist shows
  /// how a machine without the library fares). False, replacing nothing, once `soname` has been
  /// opened in this process: its functions are looked up already.
  static bool ReplaceForTesting(const std::string& soname, const std::string& replacement);

  explicit operator bool() const { return handle_ != nullptr; }

  /// Looks `name` up into `function`; leaves `error` naming the first function missing.
  template <class Function>
  void Find(Function& function, const char* name, std::string& error) const {
    function = reinterpret_cast<Function>(Symbol(name, error));
  }

 private:
  void* Symbol(const char* name, std::string& error) const;

  void* handle_ = nullptr;
  std::string soname_;
};

/// Fills a table of a library's functions once a process: on the first Loaded, or ahead
/// (LoadAhead), which a later Loaded waits for. `load` fills the table and returns false, with
/// the error, when the library or a function is missing. Make it a function's static, so that it
/// outlives the loading thread.
class LibraryLoader {
 public:
  using Load = bool (*)(std::string& error);
  explicit LibraryLoader(Load load) : load_(load) {}
  LibraryLoader(const LibraryLoader&) = delete;
  LibraryLoader& operator=(const LibraryLoader&) = delete;

  /// True once the table is filled, loading it first if nobody has; false with `error` when it
  /// cannot be. Safe from any thread.
  bool Loaded(std::string& error);
  /// Queues the load on the program's loading thread, which loads the libraries asked for
  /// ahead one at a time in the order asked (the dynamic loader loads one at a time anyway), so
  /// that the one asked for first is ready first. Once a process; a table loaded already is not
  /// loaded again.
  void LoadAhead();
  /// Returns once the loading thread has done every load asked of it. A program calls it before
  /// it ends: a load still running then would meet the exit handlers of the libraries it brought
  /// in (OpenSSL's, by way of curl) as they run.
  static void AwaitLoadsAhead();

 private:
  Load load_;
  std::once_flag loadOnce_;
  bool loaded_ = false;
  std::string error_;
  std::once_flag aheadOnce_;
};

}  // namespace rs::detail
