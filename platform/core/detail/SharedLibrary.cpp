#include "platform/core/detail/SharedLibrary.h"

#include <dlfcn.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/core/StartupLog.h"

namespace rs::detail {

namespace {

/// The test hook's replacements, and the sonames opened so far (a replacement comes too late
/// for them). Guarded by the mutex: libraries are opened from any thread.
struct Names {
  std::mutex mutex;
  std::map<std::string, std::string> replacements;
  std::set<std::string> opened;
};

Names& LibraryNames() {
  static Names names;
  return names;
}

/// What to open for `soname`: its replacement, or itself.
std::string NameToOpen(const std::string& soname) {
  Names& names = LibraryNames();
  const std::lock_guard lock(names.mutex);
  names.opened.insert(soname);
  const auto replaced = names.replacements.find(soname);
  return replaced == names.replacements.end() ? soname : replaced->second;
}

/// The thread that loads libraries ahead, in the order they were asked for. It ends as soon as
/// nothing is left to load, and a later request starts it again: a thread's exit handlers must
/// run while the libraries it used are still set up (OpenSSL, which curl's start-up brings,
/// frees its per-thread state only for threads that end before its own clean-up at exit). At
/// the end of the program it stops after the load it is in. What the loads use lives longer
/// than it (statics made first go last), so a program that ends while a load runs ends cleanly.
class AheadThread {
 public:
  static AheadThread& Instance() {
    static AheadThread thread;
    return thread;
  }
  ~AheadThread() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    JoinEnded(lock);
  }

  /// Returns once every load asked for has ended and the thread with them.
  void AwaitIdle() {
    std::unique_lock lock(mutex_);
    JoinEnded(lock);
  }

  void Queue(LibraryLoader& loader) {
    std::unique_lock lock(mutex_);
    queue_.push_back(&loader);
    if (running_) return;
    if (thread_.joinable()) thread_.join();  // it has ended, or is ending, its loop
    running_ = true;
    thread_ = std::thread([this] { Work(); });
  }

 private:
  AheadThread() {
    LibraryNames();
    StartupLog::Active();
  }

  /// Waits for the loop to end, then for the thread's exit (its exit handlers included).
  void JoinEnded(std::unique_lock<std::mutex>& lock) {
    ended_.wait(lock, [this] { return !running_; });
    if (thread_.joinable()) thread_.join();
  }

  void Work() {
    std::unique_lock lock(mutex_);
    while (!stopping_ && !queue_.empty()) {
      LibraryLoader* loader = queue_.front();
      queue_.pop_front();
      lock.unlock();
      std::string error;  // the caller of Loaded that meets a failure reports it
      loader->Loaded(error);
      lock.lock();
    }
    running_ = false;
    ended_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable ended_;
  std::deque<LibraryLoader*> queue_;
  bool running_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace

SharedLibrary SharedLibrary::Open(const char* soname, std::string& error) {
  const StartupLog::Span span("library", soname);
  SharedLibrary library;
  library.soname_ = soname;
  // Bound lazily, as the libraries a program links are: binding every function of the library
  // and those it brings up front costs more than the few the program calls.
  library.handle_ = dlopen(NameToOpen(library.soname_).c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!library.handle_) {
    const char* reason = dlerror();
    error = "cannot load " + library.soname_ + ": " + (reason ? reason : "not found");
  }
  return library;
}

bool SharedLibrary::ReplaceForTesting(const std::string& soname, const std::string& replacement) {
  Names& names = LibraryNames();
  const std::lock_guard lock(names.mutex);
  if (names.opened.contains(soname)) return false;
  names.replacements[soname] = replacement;
  return true;
}

void* SharedLibrary::Symbol(const char* name, std::string& error) const {
  void* symbol = handle_ ? dlsym(handle_, name) : nullptr;
  if (!symbol && error.empty()) error = "cannot load " + soname_ + ": it has no " + name;
  return symbol;
}

bool LibraryLoader::Loaded(std::string& error) {
  std::call_once(loadOnce_, [this] { loaded_ = load_(error_); });
  if (!loaded_) error = error_;
  return loaded_;
}

void LibraryLoader::AwaitLoadsAhead() { AheadThread::Instance().AwaitIdle(); }

void LibraryLoader::LoadAhead() {
  std::call_once(aheadOnce_, [this] { AheadThread::Instance().Queue(*this); });
}

}  // namespace rs::detail
