// The floor under the runner's start-up: an empty SDL window with an OpenGL 3.3 core context,
// one cleared frame presented, then a line on standard output, the same way the runner opens
// its window. It links SDL and libepoxy only. With RS_STARTUP_LOG set it writes its phases to
// standard error in the runner's format (RS_STARTUP_ORIGIN_NS as the origin).
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Phases {
  Phases() : on(IsSet("RS_STARTUP_LOG")) {
    origin = last = Clock::now();
    if (const char* given = std::getenv("RS_STARTUP_ORIGIN_NS"); given && *given)
      origin = last = Clock::time_point(std::chrono::nanoseconds(std::atoll(given)));
  }
  static bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  }
  void Mark(const char* phase) {
    if (!on) return;
    const Clock::time_point now = Clock::now();
    std::fprintf(stderr, "start-up: %s: %.1f ms (at %.1f ms)\n", phase, Ms(now - last),
                 Ms(now - origin));
    last = now;
  }
  static double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  }
  bool on;
  Clock::time_point origin, last;
};

int Fail(const char* what) {
  std::fprintf(stderr, "first_frame_floor: %s: %s\n", what, SDL_GetError());
  SDL_Quit();
  return 1;
}

}  // namespace

int main(int, char**) {
  Phases phases;
  phases.Mark("libraries loaded, main entered");
  if (!Phases::IsSet("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("SDL video");
  phases.Mark("SDL video");
  // The runner's window for its default screen on a 1280x1024 desktop: 1080x1920 fitted into
  // the usable height less a title bar.
  SDL_Rect bounds{0, 0, 1280, 1024};
  SDL_GetDisplayUsableBounds(0, &bounds);
  const int height = std::min(1920, bounds.h - 48);  // scaled down, never up
  const int width = height * 1080 / 1920;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow(
      "floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  if (!window) return Fail("SDL window");
  phases.Mark("window");
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return Fail("OpenGL 3.3 context");
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(0);
  phases.Mark("GL context");
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  int drawableWidth = 0, drawableHeight = 0;
  SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
  glViewport(0, 0, drawableWidth, drawableHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  phases.Mark("first frame: drawing");
  SDL_GL_SwapWindow(window);
  phases.Mark("first frame: presented");
  std::printf("{\"frames\":1}\n");
  std::fflush(stdout);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
