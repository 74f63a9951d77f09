#include "platform/device/Screen.h"

namespace rs {

namespace {

struct ScreenState {
  int width = 1080;
  int height = 1920;
  float dpi = 400;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }

void Screen::SetWidth(int width) {
  if (width >= 1) State().width = width;
}

void Screen::SetHeight(int height) {
  if (height >= 1) State().height = height;
}

void Screen::SetSize(int width, int height) {
  SetWidth(width);
  SetHeight(height);
}

void Screen::SetDpi(float dpi) {
  if (dpi > 0) State().dpi = dpi;
}

}  // namespace rs
