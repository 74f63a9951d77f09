#include "platform/backends/web/BrowserPage.h"

#include <SDL.h>
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/stack.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/audio/SoundPool.h"
#include "platform/backends/sdl/Gl.h"
#include "platform/backends/sdl/SceneRenderer.h"
#include "platform/backends/sdl/ScreenMapping.h"
#include "platform/backends/sdl/SdlInput.h"
#include "platform/backends/sdl/SdlSoundPool.h"
#include "platform/backends/web/BrowserServices.h"
#include "platform/backends/web/BrowserStorage.h"
#include "platform/core/Engine.h"
#include "platform/core/StartupLog.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/storage/PlayerPrefs.h"

namespace rs {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr float kLongestStep = 0.1f;  // a tab in the background gets no frames: no leap back

std::runtime_error PageError(const std::string& what) {
  return std::runtime_error("cannot open the page's canvas: " + what + ": " + SDL_GetError());
}

// emscripten_set_main_loop's simulated infinite loop leaves main by throwing, and every
// exception-handling frame on the way restores the stack pointer to where it was entered: the
// frames RunFrames's caller keeps would then be the stack of every later call from the browser,
// and be overwritten. Once main has been left (the post-run step comes straight after), the stack
// pointer is put back below them for good.
// clang-format off
EM_JS(void, rs_keep_stack_below, (uintptr_t pointer),
      { addOnPostRun(function() { stackRestore(pointer); }); });

EM_JS(void, rs_page_quit, (), {
  if (Module["onQuit"]) Module["onQuit"]();
});
// clang-format on

/// The canvas's size in CSS pixels and in device pixels (CSS size times devicePixelRatio).
struct CanvasSize {
  PixelSize css;
  PixelSize device;
};

CanvasSize MeasureCanvas() {
  double width = 0;
  double height = 0;
  emscripten_get_element_css_size(kCanvas, &width, &height);
  const double ratio = emscripten_get_device_pixel_ratio();
  CanvasSize size;
  size.css = {std::max(1, static_cast<int>(std::lround(width))),
              std::max(1, static_cast<int>(std::lround(height)))};
  size.device = {std::max(1, static_cast<int>(std::lround(width * ratio))),
                 std::max(1, static_cast<int>(std::lround(height * ratio)))};
  return size;
}

/// SDL's video for the life of the page.
struct SdlSession {
  SdlSession() {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a click is not also a touch
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      const std::runtime_error error = PageError("SDL video");
      SDL_Quit();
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

struct GlContext {
  explicit GlContext(SDL_Window* window) : context(SDL_GL_CreateContext(window)) {
    if (!context) throw PageError("WebGL 2 context");
    SDL_GL_MakeCurrent(window, context);
  }
  ~GlContext() { SDL_GL_DeleteContext(context); }
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
  SDL_GLContext context;
};

SDL_Window* CreateWindow(PixelSize css) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Resizable with a CSS-sized canvas: SDL leaves the CSS alone and keeps the canvas's pixels
  // at its CSS size times devicePixelRatio.
  SDL_Window* window =
      SDL_CreateWindow("Rail Strike", 0, 0, css.width, css.height,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) throw PageError("SDL window");
  return window;
}

}  // namespace

struct BrowserPage::Impl {
  explicit Impl(BrowserPageSettings s) : settings(s) {
    const CanvasSize size = MeasureCanvas();
    window.reset(CreateWindow(size.css));
    context = std::make_unique<GlContext>(window.get());
    StartupLog::Mark("WebGL context");
    shown = FitCanvas();
    mapping.Open(shown.device, shown.css, shown.device);
    Screen::SetSize(shown.device.width, shown.device.height);
    renderer = std::make_unique<SceneRenderer>();
    StartupLog::Mark("renderer (shader programs, buffers)");
    if (settings.sound) {
      // Web Audio opens at once, without a thread; it sounds once the page has been touched.
      detail::SdlSoundPool::RegisterOpener();
      SoundPool::UseBackend(AudioBackend::Sdl);
    }
    lastStep = emscripten_get_now();
  }

  /// Gives the canvas its CSS size times devicePixelRatio in pixels; returns the sizes.
  CanvasSize FitCanvas() {
    const CanvasSize size = MeasureCanvas();
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    if (width != size.device.width || height != size.device.height)
      emscripten_set_canvas_element_size(kCanvas, size.device.width, size.device.height);
    return size;
  }
  /// Follows a resize or a turn of the page, or a move to a screen of another pixel ratio.
  void FollowCanvas() {
    const CanvasSize size = FitCanvas();
    if (size.css == shown.css && size.device == shown.device) return;
    shown = size;
    mapping.Open(size.device, size.css, size.device);
    Screen::SetSize(size.device.width, size.device.height);
  }
  float NextDelta() {
    const double now = emscripten_get_now();
    const double elapsed = (now - lastStep) / 1000.0;
    lastStep = now;
    if (settings.fixedDelta > 0) return settings.fixedDelta;
    if (framesEnded == 0) return static_cast<float>(kFrameSeconds);
    return std::clamp(static_cast<float>(elapsed), 0.0f, kLongestStep);
  }

  BrowserPageSettings settings;
  SdlSession sdl;
  std::unique_ptr<SDL_Window, WindowDeleter> window;
  std::unique_ptr<GlContext> context;
  std::unique_ptr<SceneRenderer> renderer;
  CanvasSize shown;
  ScreenMapping mapping;
  SdlInput input;
  Engine* attached = nullptr;
  std::function<void()> drawBeforeAttach;
  std::function<bool()> frame;
  double lastStep = 0;
  long framesEnded = 0;
  bool quitTold = false;
};

BrowserPage::BrowserPage(BrowserPageSettings settings) : impl_(std::make_unique<Impl>(settings)) {}

BrowserPage::~BrowserPage() {
  if (impl_->attached && Engine::Current() == impl_->attached) impl_->attached->onDraw = nullptr;
}

void BrowserPage::Attach(Engine& engine) {
  impl_->attached = &engine;
  impl_->drawBeforeAttach = engine.onDraw;
  engine.SetDrawn(true);
  Impl& impl = *impl_;
  engine.onDraw = [&impl, &engine] {
    const PixelSize size = impl.mapping.Drawable();
    impl.renderer->Draw(engine, size.width, size.height);
  };
}

void BrowserPage::Detach(Engine& engine) {
  if (impl_->attached != &engine) return;
  engine.onDraw = std::move(impl_->drawBeforeAttach);
  engine.SetDrawn(false);
  impl_->attached = nullptr;
}

float BrowserPage::NextDelta() { return impl_->NextDelta(); }

void BrowserPage::PollEvents() {
  impl_->FollowCanvas();
  SDL_Event event;
  while (SDL_PollEvent(&event)) impl_->input.Handle(event, impl_->mapping);
  if (impl_->input.TakeCloseRequest()) Application::Quit();
}

bool BrowserPage::EndFrame() {
  Impl& impl = *impl_;
  ++impl.framesEnded;
  StartupLog::Mark("first frame: presented");
  StartupLog::End();
  if (impl.attached) BrowserStorage::AfterFrame(PlayerPrefs::StoreOf(*impl.attached));
  if (!Application::IsQuitting()) return true;
  if (!impl.quitTold) rs_page_quit();
  impl.quitTold = true;
  return false;
}

std::shared_ptr<UrlHandler> BrowserPage::MakeUrlHandler() const {
  return std::make_shared<BrowserUrlHandler>();
}

void BrowserPage::RunFrames(const std::function<bool()>& frame) {
  impl_->frame = frame;
  rs_keep_stack_below(emscripten_stack_get_current());
  emscripten_set_main_loop_arg(
      [](void* page) {
        auto& impl = *static_cast<Impl*>(page);
        if (impl.frame && !impl.frame()) {
          impl.frame = nullptr;
          emscripten_cancel_main_loop();
        }
      },
      impl_.get(), 0, true);
}

long BrowserPage::FramesEnded() const { return impl_->framesEnded; }

}  // namespace rs

/// The page's back gesture (the shell's history trap): the platform back key, pressed and
/// released, which the input reads as Escape.
extern "C" EMSCRIPTEN_KEEPALIVE void rs_web_back() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = SDLK_AC_BACK;
  event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  SDL_PushEvent(&event);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  SDL_PushEvent(&event);
}
