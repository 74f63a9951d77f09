// What every build's system handler refuses before it opens anything.
#include "platform/device/UrlHandler.h"

namespace rs {

bool SystemUrlHandler::Acceptable(const std::string& url) {
  if (url.empty() || url.front() == '-') return false;
  for (const char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace rs
