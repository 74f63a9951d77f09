#include "platform/backends/web/BrowserServices.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Log.h"
#include "platform/device/LinkUrl.h"
#include "platform/device/PhoneBridge.h"
#include "platform/device/Vibration.h"

namespace rs {

namespace {

// 1 when the tab opened. "noopener" also makes window.open answer null, so success is told by
// the absence of an exception alone: a blocked pop-up throws nothing either, and is logged by the
// browser itself.
// clang-format off
EM_JS(int, rs_open_in_new_tab, (const char* url), {
  try {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

// clang-format off
EM_JS(void, rs_vibrate, (double milliseconds), {
  if (navigator.vibrate) navigator.vibrate(milliseconds);
});
// clang-format on

// The tag's UTF-8 bytes in memory the caller frees; null when the browser names no language.
// clang-format off
EM_JS(char*, rs_browser_language, (), {
  var tag = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  if (!tag) return 0;
  var size = lengthBytesUTF8(tag) + 1;
  var text = _malloc(size);
  stringToUTF8(tag, text, size);
  return text;
});
// clang-format on

}  // namespace

bool BrowserUrlHandler::Acceptable(const std::string& url) {
  return SystemUrlHandler::Acceptable(url) && IsTabLink(url);
}

bool BrowserUrlHandler::Open(const std::string& url) {
  if (!Acceptable(url)) {
    Log::Error(
        "OpenURL: refused a URL that is not an http, https, mailto or market link, or that "
        "holds control characters");
    return false;
  }
  if (rs_open_in_new_tab(url.c_str()) == 0) {
    Log::Error("OpenURL: the browser refused to open a new tab");
    return false;
  }
  return true;
}

std::string BrowserServices::Language() {
  std::unique_ptr<char, decltype(&std::free)> tag(rs_browser_language(), &std::free);
  return tag ? std::string(tag.get()) : std::string();
}

void BrowserServices::Install() {
  PhoneBridge::SetDefaultLocale(PhoneBridge::LocaleFromLanguageTag(Language()));
  Vibration::SetMotor([](long milliseconds) { rs_vibrate(static_cast<double>(milliseconds)); });
}

}  // namespace rs
