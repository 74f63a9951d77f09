/*
 * Keeps each engine's screen size, density and optional orientation in a ScreenState, whose
 * initial values are the defaults. Calls without an engine go through Read or ScreenService::For
 * with their own name, while the overloads taking an engine go straight to that engine's state.
 * The setters check values before touching the state, so the getters need no checks.
 */
#include "platform/device/Screen.h"

#include "platform/core/ServiceState.h"

namespace rs {

namespace {

struct ScreenState {
  int width = 1080;
  int height = 1920;
  float dpi = 400;
  std::optional<ScreenOrientation> orientation;
};

using ScreenService = ServiceState<ScreenState>;

const ScreenState& Read(const char* call) {
  // Static because Read may return a reference to it.
  static const ScreenState defaults;
  return ScreenService::Read(call, defaults);
}

// A desktop has no orientation sensor: the screen's shape tells.
ScreenOrientation OrientationOf(const ScreenState& state) {
  if (state.orientation) return *state.orientation;
  // A square screen counts as portrait, since the comparison is strict.
  return state.width > state.height ? ScreenOrientation::LandscapeLeft
                                    : ScreenOrientation::Portrait;
}

}  // namespace

int Screen::Width() { return Read("Screen::Width").width; }
int Screen::Height() { return Read("Screen::Height").height; }
float Screen::Dpi() { return Read("Screen::Dpi").dpi; }

int Screen::Width(Engine& engine) { return ScreenService::Of(engine).width; }
int Screen::Height(Engine& engine) { return ScreenService::Of(engine).height; }
float Screen::Dpi(Engine& engine) { return ScreenService::Of(engine).dpi; }

void Screen::SetWidth(int width) {
  if (width < 1) return;
  if (ScreenState* state = ScreenService::For("Screen::SetWidth")) state->width = width;
}

void Screen::SetHeight(int height) {
  if (height < 1) return;
  if (ScreenState* state = ScreenService::For("Screen::SetHeight")) state->height = height;
}

// Each side is checked on its own: SetSize(0, 720) keeps the width and sets the height to 720.
void Screen::SetSize(int width, int height) {
  SetWidth(width);
  SetHeight(height);
}

void Screen::SetDpi(float dpi) {
  // Written as a negation so that NaN, for which every comparison is false, is refused as well.
  if (!(dpi >= 0)) return;
  if (ScreenState* state = ScreenService::For("Screen::SetDpi")) state->dpi = dpi;
}

ScreenOrientation Screen::Orientation() { return OrientationOf(Read("Screen::Orientation")); }

ScreenOrientation Screen::Orientation(Engine& engine) {
  return OrientationOf(ScreenService::Of(engine));
}

void Screen::SetOrientation(std::optional<ScreenOrientation> orientation) {
  if (ScreenState* state = ScreenService::For("Screen::SetOrientation"))
    state->orientation = orientation;
}

}  // namespace rs
