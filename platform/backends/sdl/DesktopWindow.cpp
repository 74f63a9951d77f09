#include "platform/backends/sdl/DesktopWindow.h"

#include <SDL.h>
#include "platform/backends/sdl/Gl.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "platform/audio/SoundPool.h"
#include "platform/backends/sdl/OffscreenTarget.h"
#include "platform/backends/sdl/PngWriter.h"
#include "platform/backends/sdl/SceneRenderer.h"
#include "platform/backends/sdl/ScreenMapping.h"
#include "platform/backends/sdl/SdlInput.h"
#include "platform/backends/sdl/SdlMixer.h"
#include "platform/backends/sdl/SdlSoundPool.h"
#include "platform/core/Engine.h"
#include "platform/core/InputError.h"
#include "platform/core/StartupLog.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/device/UrlHandler.h"

namespace rs {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr float kLongestStep = 0.1f;  // a stalled frame (a dragged window) is not a leap
constexpr int kTitleBarAllowance = 48;
// The first frames pay for building shaders and uploading textures once; they say nothing of
// what the frames after them cost.
constexpr long kFramesBeforeScaling = 3;

std::runtime_error WindowError(const std::string& what) {
  return std::runtime_error("cannot open the window: " + what + ": " + SDL_GetError());
}

bool IsSet(const char* variable) {
  const char* value = SDL_getenv(variable);
  return value && *value;
}

/// The video drivers to try when the user names none: those with a display to talk to, so that
/// SDL neither probes one that is not there nor falls back to drawing off screen, where the
/// player would run unseen.
std::string DisplayDrivers() {
  std::string drivers = IsSet("DISPLAY") ? "x11" : "";
  if (IsSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

/// SDL's video for the life of the window; SDL_Quit also ends what the sound pools opened.
struct SdlSession {
  SdlSession() {
    if (!IsSet("SDL_VIDEODRIVER")) {
      const std::string drivers = DisplayDrivers();
      if (drivers.empty())
        throw std::runtime_error("cannot open the window: no display (DISPLAY is not set)");
      SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a click is not also a touch
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      const std::runtime_error error = WindowError(
          IsSet("DISPLAY") ? std::string("display ") + SDL_getenv("DISPLAY") : "SDL video");
      SDL_Quit();  // whatever part of SDL did start
      throw error;
    }
  }
  ~SdlSession() { SDL_Quit(); }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

/// The GL context, current on the main thread while it lives.
struct GlContext {
  explicit GlContext(SDL_Window* window) : context(SDL_GL_CreateContext(window)) {
    if (!context) throw WindowError("OpenGL 3.3 context");
    SDL_GL_MakeCurrent(window, context);
    if (epoxy_gl_version() < 33) {
      SDL_GL_DeleteContext(context);
      throw std::runtime_error("cannot open the window: OpenGL 3.3 is not available");
    }
  }
  ~GlContext() { SDL_GL_DeleteContext(context); }
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
  SDL_GLContext context;
};

PixelSize UsableDesktop() {
  SDL_Rect bounds{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w < 1 || bounds.h < 1)
    return {Screen::Width(), Screen::Height()};  // unknown desktop: show the screen as it is
  return {bounds.w, std::max(1, bounds.h - kTitleBarAllowance)};
}

SDL_Window* CreateWindow(const std::string& title, PixelSize size) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // No depth buffer: the 3D view is drawn off screen with one of its own, and a window without
  // one lets Mesa's llvmpipe stretch the view and draw plain rectangles on its linear path.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_Window* window = SDL_CreateWindow(
      title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  if (!window) throw WindowError("SDL window");
  return window;
}

void CheckScreenshotFolder(const std::string& path) {
  if (path.empty()) return;
  const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error))
    throw InputError("--screenshot: no folder " + folder.string());
}

/// Reads the bound read framebuffer's `buffer` at `size` as RGBA bytes, top row first, every
/// pixel opaque.
void ReadPixels(GLenum buffer, PixelSize size, std::vector<uint8_t>& rgba) {
  const size_t row = static_cast<size_t>(size.width) * 4;
  rgba.resize(row * static_cast<size_t>(size.height));
  glReadBuffer(buffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL gives the bottom row first.
  for (int y = 0; y < size.height / 2; ++y)
    std::swap_ranges(rgba.begin() + static_cast<ptrdiff_t>(y * row),
                     rgba.begin() + static_cast<ptrdiff_t>((y + 1) * row),
                     rgba.begin() + static_cast<ptrdiff_t>((size.height - 1 - y) * row));
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

double Seconds(Uint64 ticks) {
  return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

struct DesktopWindow::Impl {
  explicit Impl(DesktopWindowSettings s) : settings(std::move(s)) {
    StartupLog::Mark("SDL video");
    const PixelSize logical{Screen::Width(), Screen::Height()};
    window.reset(CreateWindow(settings.title, ScreenMapping::FitWindow(logical, UsableDesktop())));
    StartupLog::Mark("window");
    context = std::make_unique<GlContext>(window.get());
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);  // refused: the frame limit paces instead
    presentWaits = SDL_GL_GetSwapInterval() != 0;
    StartupLog::Mark("GL context");
    mapping.Open(logical, WindowSize(), DrawableSize());
    FollowResize();
    renderer = std::make_unique<SceneRenderer>();
    StartupLog::Mark("renderer (shader programs, buffers)");
    // The audio device opens once the first frame is up (OpenAudioBeside); pools made before
    // wait for it silently and take it when it has opened.
    if (settings.sound) {
      detail::SdlSoundPool::RegisterOpener();
      detail::SdlSoundPool::WaitForDevice();
      SoundPool::UseBackend(AudioBackend::Sdl);
      audio = AudioState::Waiting;
    }
    lastStep = lastPresent = frameStart = SDL_GetPerformanceCounter();
  }

  static RenderScaleController MakeScaler(float renderScale) {
    if (renderScale == DesktopWindowSettings::kAutoRenderScale)
      return RenderScaleController::Automatic();
    return RenderScaleController::Fixed(renderScale);
  }
  bool MeasuresFrames() const { return scaler.IsAutomatic() || settings.onFrameStats; }
  /// The scale the frame being drawn draws its 3D view at.
  float WorldScale() const { return capturing && scaler.IsAutomatic() ? 1.0f : scaler.Scale(); }

  PixelSize WindowSize() const {
    PixelSize size;
    SDL_GetWindowSize(window.get(), &size.width, &size.height);
    return size;
  }
  PixelSize DrawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(window.get(), &size.width, &size.height);
    return size;
  }
  void FollowResize() {
    mapping.Resize(WindowSize(), DrawableSize());
    Screen::SetSize(mapping.Logical().width, mapping.Logical().height);
  }
  float NextDelta() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = Seconds(now - lastStep);
    lastStep = now;
    if (settings.fixedDelta > 0) return settings.fixedDelta;
    if (framesEnded == 0) return static_cast<float>(kFrameSeconds);
    return std::clamp(static_cast<float>(elapsed), 0.0f, kLongestStep);
  }
  bool ScreenshotDue(long frame) const {
    return !settings.screenshotPath.empty() && !screenshotWritten &&
           frame == settings.screenshotFrame;
  }
  bool ContactFrameDue(long frame) const {
    return settings.screenshotEvery > 0 && frame % settings.screenshotEvery == 0;
  }
  /// Draws `engine`'s frame: into the capture target at the screen's own size when the frame is
  /// to be written as a picture, else straight into the window.
  void Draw(Engine& engine) {
    const long frame = framesEnded + 1;
    capturing = ScreenshotDue(frame) || ContactFrameDue(frame);
    if (!capturing) {
      const PixelSize size = mapping.Drawable();
      renderer->Draw(engine, size.width, size.height, WorldScale());
      return;
    }
    const PixelSize size = mapping.Logical();
    if (!capture) capture.emplace();
    capture->Bind(size);
    renderer->Draw(engine, size.width, size.height, WorldScale());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  /// Writes the frame drawn into the capture target as the screenshot and the contact sheet's
  /// picture where due, and shows it in the window scaled to the drawable.
  void WriteCapturedFrame() {
    const PixelSize size = capture->Size();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, capture->Framebuffer());
    ReadPixels(GL_COLOR_ATTACHMENT0, size, frame);
    if (ScreenshotDue(framesEnded)) {
      PngWriter::Write(settings.screenshotPath, frame, size.width, size.height);
      screenshotWritten = true;
    }
    if (ContactFrameDue(framesEnded)) {
      char name[32];
      std::snprintf(name, sizeof name, "frame-%06ld.png", framesEnded);
      PngWriter::Write((std::filesystem::path(settings.screenshotFolder) / name).string(), frame,
                       size.width, size.height);
    }
    const PixelSize drawable = mapping.Drawable();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.width, size.height, 0, 0, drawable.width, drawable.height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  void ReadFrameInto(std::vector<uint8_t>& rgba, int& width, int& height) const;
  // The app asks for the screen never to dim; the desktop's equivalent is its screen saver.
  void FollowSleepTimeout() {
    const int timeout = Application::ScreenSleepTimeout();
    if (timeout == appliedSleepTimeout) return;
    appliedSleepTimeout = timeout;
    if (timeout == SleepTimeout::NeverSleep)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }

  /// Starts opening the audio device on its own thread, so that however long the device takes
  /// to answer (or to fail) it holds no frame.
  void OpenAudioBeside() {
    if (audio != AudioState::Waiting) return;
    detail::SdlMixer::OpenAhead();
    audio = AudioState::Opening;
  }
  /// Hands the device to the pools once it has opened, without waiting for it unless `wait`.
  /// A machine without a sound device plays silent as a headless run does, and says so through
  /// the settings rather than in the scene's log, so that what the game logs does not depend on
  /// the host.
  void SettleAudio(bool wait) {
    if (audio != AudioState::Opening) return;
    if (!wait && !detail::SdlMixer::OpenedAheadFinished()) return;
    std::string error;
    if (detail::SdlMixer::AwaitOpenedAhead(error)) mixer = detail::SdlMixer::Acquire(error);
    audio = AudioState::Settled;
    if (mixer) {
      detail::SdlSoundPool::AttachWaiting(mixer);
      return;
    }
    detail::SdlSoundPool::GiveUpWaiting();
    SoundPool::UseBackend(AudioBackend::Silent);
    soundError = error.empty() ? "the audio device could not be opened" : error;
    if (settings.onSoundError) settings.onSoundError(soundError);
  }

  /// Presents the frame, taking what it cost.
  void Present() {
    if (!MeasuresFrames()) {
      SDL_GL_SwapWindow(window.get());
      return;
    }
    // Where presenting waits for the display's refresh, the wait is no cost of the frame's: it
    // ends once the GL has drawn it.
    if (presentWaits) glFinish();
    const Uint64 drawn = SDL_GetPerformanceCounter();
    SDL_GL_SwapWindow(window.get());
    const Uint64 end = presentWaits ? drawn : SDL_GetPerformanceCounter();
    TakeFrameCost(1000 * Seconds(end - frameStart));
  }
  void TakeFrameCost(double milliseconds) {
    const float drawnAt = WorldScale();
    // A picture's frame is drawn at another size, and maybe at another scale; a frame whose 3D
    // view was hidden under the interface says nothing of what drawing it costs.
    if (framesEnded > kFramesBeforeScaling && !capturing && renderer->DrewWorld())
      scaler.AddFrame(milliseconds);
    if (settings.onFrameStats && frameStats.AddFrame(milliseconds, drawnAt) && attached) {
      Engine::Scope scope(*attached);
      settings.onFrameStats(frameStats.Stats());
    }
  }

  void KeepFrameRate() {
    // The first frame has none before it to keep pace with; showing it early counts.
    if (!settings.limitFrameRate || framesEnded <= 1) {
      lastPresent = SDL_GetPerformanceCounter();
      return;
    }
    const double spent = Seconds(SDL_GetPerformanceCounter() - lastPresent);
    if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
    lastPresent = SDL_GetPerformanceCounter();
  }

  DesktopWindowSettings settings;
  SdlSession sdl;  // first in, last out: every SDL object below goes before SDL_Quit
  // Waits for an audio device still opening, and closes it unless a pool took it, before SDL
  // quits: also when the window or its context cannot be made.
  struct AudioOpenedAhead {
    ~AudioOpenedAhead() { detail::SdlMixer::DiscardOpenedAhead(); }
  } audioOpenedAhead;
  // Kept open for the window's life, so that pools made later need not open it again.
  std::shared_ptr<detail::SdlMixer> mixer;
  enum class AudioState { Off, Waiting, Opening, Settled } audio = AudioState::Off;
  std::unique_ptr<SDL_Window, WindowDeleter> window;
  std::unique_ptr<GlContext> context;
  std::unique_ptr<SceneRenderer> renderer;
  // A frame written as a picture is drawn here, at the screen's own size whatever the window
  // shows; made for the first picture.
  std::optional<OffscreenTarget> capture;
  bool capturing = false;
  ScreenMapping mapping;
  RenderScaleController scaler = MakeScaler(settings.renderScale);
  FrameStatsWindow frameStats;
  bool presentWaits = false;
  Uint64 frameStart = 0;
  SdlInput input;
  Engine* attached = nullptr;
  std::function<void()> drawBeforeAttach;  // the attached engine's own drawing step
  std::vector<uint8_t> frame;
  Uint64 lastStep = 0;
  Uint64 lastPresent = 0;
  long framesEnded = 0;
  bool screenshotWritten = false;
  std::string soundError;
  std::optional<int> appliedSleepTimeout;
};

DesktopWindow::DesktopWindow(DesktopWindowSettings settings) {
  CheckScreenshotFolder(settings.screenshotPath);
  impl_ = std::make_unique<Impl>(std::move(settings));
}

DesktopWindow::~DesktopWindow() {
  // A device that fails while the window closes is still reported.
  impl_->SettleAudio(true);
  detail::SdlSoundPool::GiveUpWaiting();
  // An engine still running here would call into a renderer that is gone.
  if (impl_->attached && Engine::Current() == impl_->attached) impl_->attached->onDraw = nullptr;
}

void DesktopWindow::Attach(Engine& engine) {
  impl_->attached = &engine;
  impl_->drawBeforeAttach = engine.onDraw;
  engine.SetDrawn(true);
  Impl& impl = *impl_;
  engine.onDraw = [&impl, &engine] {
    StartupLog::Mark("first frame: steps");
    impl.Draw(engine);
    StartupLog::Mark("first frame: drawing");
  };
}

void DesktopWindow::Detach(Engine& engine) {
  if (impl_->attached != &engine) return;
  engine.onDraw = std::move(impl_->drawBeforeAttach);
  engine.SetDrawn(false);
  impl_->attached = nullptr;
}

float DesktopWindow::NextDelta() { return impl_->NextDelta(); }

void DesktopWindow::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      impl_->FollowResize();
    impl_->input.Handle(event, impl_->mapping);
  }
  if (impl_->input.TakeCloseRequest()) Application::Quit();
  impl_->FollowSleepTimeout();
}

bool DesktopWindow::EndFrame() {
  Impl& impl = *impl_;
  ++impl.framesEnded;
  if (impl.capturing) impl.WriteCapturedFrame();
  impl.Present();
  impl.capturing = false;
  StartupLog::Mark("first frame: presented");
  StartupLog::End();
  impl.SettleAudio(false);
  impl.OpenAudioBeside();
  impl.KeepFrameRate();
  impl.frameStart = SDL_GetPerformanceCounter();
  return !impl.screenshotWritten && !Application::IsQuitting();
}

void DesktopWindow::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) const {
  impl_->ReadFrameInto(rgba, width, height);
}

void DesktopWindow::Impl::ReadFrameInto(std::vector<uint8_t>& rgba, int& width, int& height) const {
  const PixelSize size = capturing ? capture->Size() : mapping.Drawable();
  width = size.width;
  height = size.height;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, capturing ? capture->Framebuffer() : 0);
  ReadPixels(capturing ? GL_COLOR_ATTACHMENT0 : GL_BACK, size, rgba);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

std::shared_ptr<UrlHandler> DesktopWindow::MakeUrlHandler() const {
  return std::make_shared<SystemUrlHandler>();
}

bool DesktopWindow::ScreenshotPending() const {
  return !impl_->settings.screenshotPath.empty() && !impl_->screenshotWritten;
}

long DesktopWindow::FramesEnded() const { return impl_->framesEnded; }
bool DesktopWindow::ScreenshotWritten() const { return impl_->screenshotWritten; }
const std::string& DesktopWindow::SoundError() const { return impl_->soundError; }
int DesktopWindow::DrawableWidth() const { return impl_->mapping.Drawable().width; }
int DesktopWindow::DrawableHeight() const { return impl_->mapping.Drawable().height; }
float DesktopWindow::Scale() const { return impl_->mapping.Scale(); }
float DesktopWindow::RenderScale() const { return impl_->scaler.Scale(); }

}  // namespace rs
