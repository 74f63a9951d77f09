// The browser build has no desktop window (the browser host draws the page instead): asking for
// one fails the way a desktop without a display does, and the runner plays headless.
#include <stdexcept>

#include "platform/backends/sdl/DesktopWindow.h"

namespace rs {

struct DesktopWindow::Impl {};

DesktopWindow::DesktopWindow(DesktopWindowSettings) {
  throw std::runtime_error("cannot open the window: this build has none (use --headless)");
}

DesktopWindow::~DesktopWindow() = default;
void DesktopWindow::Attach(Engine&) {}
void DesktopWindow::Detach(Engine&) {}
float DesktopWindow::NextDelta() { return 0; }
void DesktopWindow::PollEvents() {}
bool DesktopWindow::EndFrame() { return false; }
void DesktopWindow::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) const {
  rgba.clear();
  width = height = 0;
}
std::shared_ptr<UrlHandler> DesktopWindow::MakeUrlHandler() const { return nullptr; }
bool DesktopWindow::ScreenshotPending() const { return false; }
long DesktopWindow::FramesEnded() const { return 0; }
bool DesktopWindow::ScreenshotWritten() const { return false; }
const std::string& DesktopWindow::SoundError() const {
  static const std::string none;
  return none;
}
int DesktopWindow::DrawableWidth() const { return 0; }
int DesktopWindow::DrawableHeight() const { return 0; }
float DesktopWindow::Scale() const { return 1; }

}  // namespace rs
