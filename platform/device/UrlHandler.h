#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace rs {

/// Receives the URLs the application opens (Application::OpenURL).
class UrlHandler {
 public:
  virtual ~UrlHandler() = default;
  /// Opens `url`; returns false (after logging why) when it could not be handed on.
  virtual bool Open(const std::string& url) = 0;
};

/// Hands URLs to the desktop's handler: `xdg-open URL`, started with an argument vector (no
/// shell ever reads the URL), without waiting for it. Finished children are reaped on later
/// calls and when the handler goes.
class SystemUrlHandler : public UrlHandler {
 public:
  /// `program` is looked up on PATH; the default is the freedesktop opener.
  explicit SystemUrlHandler(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~SystemUrlHandler() override;

  /// Starts the opener on `url`. A URL that is empty, starts with "-" (the opener would read it
  /// as an option) or holds a control character is refused with an error logged.
  bool Open(const std::string& url) override;

  /// True when `url` may be handed to an opener program as its one argument.
  static bool Acceptable(const std::string& url);

 private:
  void Reap(bool wait);

  std::string program_;
  std::vector<pid_t> children_;
};

/// Keeps the URLs it is given, for tests.
class RecordingUrlHandler : public UrlHandler {
 public:
  bool Open(const std::string& url) override {
    urls.push_back(url);
    return true;
  }
  std::vector<std::string> urls;
};

}  // namespace rs
