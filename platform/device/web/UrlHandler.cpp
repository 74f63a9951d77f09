// The browser build starts no programs: the system's handler refuses every URL with an error
// logged, as a desktop without an opener program does. (The browser host opens links itself.)
#include "platform/device/UrlHandler.h"

#include "platform/core/Log.h"

namespace rs {

SystemUrlHandler::~SystemUrlHandler() = default;

bool SystemUrlHandler::Open(const std::string& url) {
  if (!Acceptable(url)) {
    Log::Error(
        "OpenURL: refused a URL that is empty, starts with \"-\" or holds control "
        "characters");
    return false;
  }
  Log::Error("OpenURL: cannot start " + program_ + ": this build starts no programs");
  return false;
}

void SystemUrlHandler::Reap(bool) {}

}  // namespace rs
