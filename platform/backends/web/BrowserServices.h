#pragma once

#include <string>

#include "platform/device/UrlHandler.h"

namespace rs {

/// Opens URLs the way a page may: each in a new tab (window.open with "noopener", so the new
/// page cannot reach back into the game's), never in the game's own tab. It takes what the
/// desktop's opener takes (SystemUrlHandler::Acceptable) and, of that, only links (IsTabLink:
/// http, https, mailto and market, a store link a phone hands to its store); a "javascript:",
/// "data:" or "file:" URL from a downloaded catalogue is refused.
class BrowserUrlHandler : public UrlHandler {
 public:
  /// Opens `url` in a new tab; false (after logging why) when it is refused or the browser
  /// blocked the tab (a pop-up blocker, outside a touch).
  bool Open(const std::string& url) override;
  /// True when `url` may be opened in a tab.
  static bool Acceptable(const std::string& url);
};

/// The phone services the browser answers: the locale from navigator.language
/// (PhoneBridge::SetDefaultLocale) and the vibration motor as navigator.vibrate, where the
/// browser has one (Android's Chrome; a desktop browser ignores it).
class BrowserServices {
 public:
  BrowserServices() = delete;
  /// Points PhoneBridge and Vibration at the browser. Called once as the page's program starts.
  static void Install();
  /// The browser's preferred language as a BCP 47 tag ("en-US"); empty when it names none.
  static std::string Language();
};

}  // namespace rs
