#include "platform/device/Application.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace rs {

namespace {

struct ApplicationState {
  std::function<bool()> wantsToQuit;
  bool quitting = false;
  bool asking = false;
};

ApplicationState& State() {
  static ApplicationState state;
  return state;
}

// The handler's answer; a failing handler must not trap the user in a window they closed.
bool HandlerAgrees(const std::function<bool()>& handler) {
  try {
    return handler();
  } catch (const std::exception& e) {
    Log::Error(std::string("The wants-to-quit handler failed: ") + e.what());
  } catch (...) {
    Log::Error("The wants-to-quit handler failed");
  }
  return true;
}

}  // namespace

void Application::SetWantsToQuit(std::function<bool()> handler) {
  State().wantsToQuit = std::move(handler);
}

void Application::Quit() {
  ApplicationState& s = State();
  if (s.asking || s.quitting) return;
  if (s.wantsToQuit) {
    s.asking = true;
    const std::function<bool()> handler = s.wantsToQuit;  // the handler may replace itself
    const bool agrees = HandlerAgrees(handler);
    s.asking = false;
    if (!agrees) return;
  }
  s.quitting = true;
}

bool Application::IsQuitting() { return State().quitting; }

void Application::ResetQuit() { State().quitting = false; }

}  // namespace rs
