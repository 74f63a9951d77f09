#pragma once

#include <functional>

namespace rs {

/// Application services of the device: the quit request and the handler asked before it goes
/// through. The backends end their frame loop after the frame in which a quit went through.
class Application {
 public:
  Application() = delete;

  /// Sets the function asked before the application quits; when it returns false the
  /// application keeps running. Null (the default) lets every quit through.
  static void SetWantsToQuit(std::function<bool()> handler);
  /// Asks to quit (the window's close button, the game's own quit): the wants-to-quit handler
  /// is asked first, and an exception escaping it is logged and lets the quit through. A quit
  /// asked from inside the handler is ignored.
  static void Quit();
  /// True once a quit went through.
  static bool IsQuitting();
  /// Forgets a quit that went through, for a new run in the same process; the handler stays.
  static void ResetQuit();
};

}  // namespace rs
