/*
 * Keeps the quit request as per-engine flags: Quit asks the stored handler and, on agreement, only
 * sets a flag that callers poll through IsQuitting. Each call looks its state up afresh; when the
 * lookup gives null, setters do nothing and IsQuitting answers false.
 */
#include "platform/device/Application.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/ServiceState.h"

namespace rs {

namespace {

struct ApplicationState {
  std::function<bool()> wantsToQuit;
  bool quitting = false;
  bool asking = false;
};

using ApplicationService = ServiceState<ApplicationState>;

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
  if (ApplicationState* state = ApplicationService::For("Application::SetWantsToQuit"))
    state->wantsToQuit = std::move(handler);
}

void Application::Quit() {
  ApplicationState* state = ApplicationService::For("Application::Quit");
  if (!state) return;
  ApplicationState& s = *state;
  // While the handler runs, a nested request would call it again without end; after a quit went
  // through, the user must not be asked twice.
  if (s.asking || s.quitting) return;
  if (s.wantsToQuit) {
    s.asking = true;
    const std::function<bool()> handler = s.wantsToQuit;  // the handler may replace itself
    const bool agrees = HandlerAgrees(handler);
    // HandlerAgrees lets no exception out, so this line is reached and later requests are heard
    // again.
    s.asking = false;
    if (!agrees) return;
  }
  s.quitting = true;
}

bool Application::IsQuitting() {
  const ApplicationState* state = ApplicationService::For("Application::IsQuitting");
  return state && state->quitting;
}

void Application::ResetQuit() {
  if (ApplicationState* state = ApplicationService::For("Application::ResetQuit"))
    state->quitting = false;
}

}  // namespace rs
