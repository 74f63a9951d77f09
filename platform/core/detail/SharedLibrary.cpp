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

/// The thread that loads libraries ahead, in the order they were asked for; it stops at the end
/// of the program, after the load it is in. What the loads use lives longer than it (statics
/// made first go last), so a program that ends while a load runs ends cleanly.
class AheadThread {
 public:
  static AheadThread& Instance() {
    static AheadThread thread;
    return thread;
  }
  ~AheadThread() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

  /// Returns once every load asked for has ended.
  void AwaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }

  void Queue(LibraryLoader& loader) {
    {
      const std::lock_guard lock(mutex_);
      queue_.push_back(&loader);
      if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
  }

 private:
  AheadThread() {
    LibraryNames();
    StartupLog::Active();
  }

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      LibraryLoader* loader = queue_.front();
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      std::string error;  // the caller of Loaded that meets a failure reports it
      loader->Loaded(error);
      lock.lock();
      busy_ = false;
      if (queue_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<LibraryLoader*> queue_;
  bool busy_ = false;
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
