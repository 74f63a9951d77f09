// The desktop player under a private Xvfb with software GL (Mesa llvmpipe): the whole process
// from start to its first drawn frame, beside the floor (an empty window with one cleared GL
// frame, started the same way), with SDL's dummy audio driver, without any audio driver and with
// the drivers SDL finds on the host, and the frame time of the default stage under autoplay drawn
// at 1080x1920 (median and 99th percentile), with the heap allocations of the drawing step of a
// steady frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/StageBringUp.h"
#include "game/flow/AutoPlayer.h"
#include "platform/backends/sdl/DesktopWindow.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/render/WorldLighting.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/XvfbServer.h"

namespace rs {
namespace {

using WallClock = std::chrono::steady_clock;

std::filesystem::path Assets() { return std::filesystem::path(RS_SOURCE_DIR) / "assets"; }

/// A program beside this benchmark's own executable.
std::string Beside(const char* name) {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

/// A path of the benchmark's own in the temporary folder.
std::string OwnTemporary(const char* what) {
  return (std::filesystem::temp_directory_path() /
          ("rs-bench-window-" + std::to_string(getpid()) + what))
      .string();
}

double Seconds(WallClock::duration d) { return std::chrono::duration<double>(d).count(); }

/// Starts `argv` with its standard output on a pipe and its standard error into `errorFile`,
/// with `environment` added to this process's; returns the pid, -1 when it cannot start.
pid_t SpawnWithPipe(std::vector<std::string> args, const std::vector<std::string>& environment,
                    const std::string& errorFile, int& readEnd) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // `environment` replaces this process's variables of the same names; "NAME=" alone removes one.
  std::vector<std::string> variables;
  for (const auto& v : environment)
    if (v.back() != '=') variables.push_back(v);
  for (char** e = environ; *e; ++e) {
    const std::string_view variable(*e);
    const auto named = [&](const std::string& v) {
      const size_t equals = v.find('=');
      return variable.substr(0, variable.find('=')) == std::string_view(v).substr(0, equals);
    };
    if (std::none_of(environment.begin(), environment.end(), named)) variables.emplace_back(*e);
  }
  std::vector<char*> envp;
  for (auto& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  readEnd = fds[0];
  return pid;
}

/// Adds the phases of a start-up log (`start-up: PHASE: D ms (at T ms)`) to `sums`: each phase
/// by its name, the spans inside them (indented) summed by their kind, the first word
/// (`in_image`, `in_font`, ...).
void AddPhases(const std::string& logFile, std::map<std::string, double>& sums) {
  std::ifstream log(logFile);
  const std::string prefix = "start-up: ";
  for (std::string line; std::getline(log, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::string rest = line.substr(prefix.size());
    const bool span = rest.rfind("  ", 0) == 0;
    const size_t colon = rest.rfind(": ");
    if (colon == std::string::npos) continue;
    std::string name = rest.substr(0, colon);
    const double ms = std::atof(rest.c_str() + colon + 2);
    if (span) {
      name = name.substr(2);
      name = "in " + name.substr(0, name.find(' '));
    }
    std::replace(name.begin(), name.end(), ' ', '_');
    sums[name] += ms;
  }
}

/// What a start-up case spawns.
enum class StartedProgram { Runner, Floor };

/// The audio SDL opens for the program: its dummy driver (a device that opens at once), or none
/// (a driver that does not exist, as a machine without a sound device fails), or whatever SDL
/// finds on the host by itself (on a machine without a sound device, every driver SDL tries
/// fails after a while).
enum class Audio { DummyDriver, NoDriver, HostDrivers };

std::string AudioDriverVariable(Audio audio) {
  switch (audio) {
    case Audio::DummyDriver:
      return "SDL_AUDIODRIVER=dummy";
    case Audio::NoDriver:
      return "SDL_AUDIODRIVER=no-such-driver";
    case Audio::HostDrivers:
      return "SDL_AUDIODRIVER=";
  }
  return {};
}

/// Process start to first drawn frame: the runner opens its window on the default stage, draws
/// and presents one frame and prints its summary line, which is when the clock stops; the floor
/// does the least a GL window can (an empty window, one cleared frame) and prints its line. The
/// desktop is Xvfb's `screen`; the default 1280x1024 shows the 1080x1920 screen scaled to fit.
/// The counters are each phase's mean from the program's start-up log (milliseconds).
void BM_ProcessStartToFirstFrame(benchmark::State& state, const char* screen,
                                 StartedProgram program, Audio audio = Audio::DummyDriver) {
  test::XvfbServer server(screen);
  if (server.Display().empty()) {
    state.SkipWithError(server.Error().c_str());
    return;
  }
  server.Use();
  const std::string errorFile = OwnTemporary(".stderr");
  // Preferences and downloads of the benchmark's own, never the user's.
  const std::string dataDir = OwnTemporary("-data");
  const std::string cacheDir = OwnTemporary("-cache");
  std::vector<std::string> args{Beside("first_frame_floor")};
  if (program == StartedProgram::Runner)
    args = {Beside("railstrike"), "--frames", "1", "--data-dir", dataDir, "--cache-dir", cacheDir};
  double exitSeconds = 0;
  std::map<std::string, double> phases;
  for (auto _ : state) {
    const auto start = WallClock::now();
    const auto originNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    int out = -1;
    const pid_t pid =
        SpawnWithPipe(args,
                      {"RS_STARTUP_LOG=1", "RS_STARTUP_ORIGIN_NS=" + std::to_string(originNs),
                       AudioDriverVariable(audio)},
                      errorFile, out);
    if (pid < 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    char c = 0;
    while (read(out, &c, 1) == 1 && c != '\n') {
    }
    const auto firstFrame = WallClock::now();
    close(out);
    int status = 0;
    waitpid(pid, &status, 0);
    exitSeconds += Seconds(WallClock::now() - start);
    state.SetIterationTime(Seconds(firstFrame - start));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program failed");
      break;
    }
    AddPhases(errorFile, phases);
  }
  std::filesystem::remove(errorFile);
  std::filesystem::remove_all(dataDir);
  std::filesystem::remove_all(cacheDir);
  const auto runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["to_exit_ms"] = 1000 * exitSeconds / runs;
  for (const auto& [name, sum] : phases) state.counters[name] = sum / runs;
}
BENCHMARK_CAPTURE(BM_ProcessStartToFirstFrame, DefaultDesktop, "1280x1024x24",
                  StartedProgram::Runner)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_ProcessStartToFirstFrame, DefaultDesktopFloor, "1280x1024x24",
                  StartedProgram::Floor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_ProcessStartToFirstFrame, DefaultDesktopNoAudioDriver, "1280x1024x24",
                  StartedProgram::Runner, Audio::NoDriver)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_ProcessStartToFirstFrame, DefaultDesktopHostAudio, "1280x1024x24",
                  StartedProgram::Runner, Audio::HostDrivers)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_ProcessStartToFirstFrame, FullSizeScreen, "1280x2048x24",
                  StartedProgram::Runner)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_ProcessStartToFirstFrame, FullSizeScreenFloor, "1280x2048x24",
                  StartedProgram::Floor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

/// The default stage in a window drawing the whole 1080x1920 screen, played by autoplay.
struct WindowedStage {
  WindowedStage(const test::XvfbServer& server, float renderScale)
      : quiet(Log::AddSink([](LogLevel level, std::string_view text) {
          if (level != LogLevel::Info)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        })) {
    server.Use();
    PrepareStage();
    DesktopWindowSettings settings;
    settings.fixedDelta = 1.0f / 60;
    settings.vsync = false;
    settings.limitFrameRate = false;
    settings.sound = false;
    settings.renderScale = renderScale;
    window = std::make_unique<DesktopWindow>(settings);
    engine = std::make_unique<Engine>();
    window->Attach(*engine);
    LoadStage(*engine, StageScene::Default(Assets()));
    // The drawing step is wrapped to count what it allocates.
    draw = std::move(engine->onDraw);
    engine->onDraw = [this] {
      if (countDraw) {
        drawAllocations += test::CountThreadAllocations(draw);
      } else {
        draw();
      }
    };
  }
  ~WindowedStage() {
    engine.reset();  // before the window, as it asks
    window.reset();
    Log::RemoveSink(quiet);
  }

  void Frame() {
    InputState::BeginFrame();
    window->PollEvents();
    autoPlayer.BeforeFrame(*engine, true);
    const auto start = WallClock::now();
    engine->Step(window->NextDelta());
    stepped = WallClock::now();
    window->EndFrame();
    stepSeconds = Seconds(stepped - start);
  }

  int quiet;  // info lines are dropped, as the runner does without a trace
  std::unique_ptr<DesktopWindow> window;
  std::unique_ptr<Engine> engine;
  AutoPlayer autoPlayer;
  std::function<void()> draw;
  bool countDraw = false;
  size_t drawAllocations = 0;
  WallClock::time_point stepped;
  double stepSeconds = 0;  // the last frame's step, drawing included, without its present
};

/// CPU time of every thread of this process so far.
double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double Percentile(std::vector<double> samples, double fraction) {
  std::sort(samples.begin(), samples.end());
  const auto index = static_cast<size_t>(fraction * static_cast<double>(samples.size() - 1));
  return samples[index];
}

/// A frame of the default stage at 1080x1920 in llvmpipe: input, the game's step, drawing and
/// presenting (the swap waits for the rasteriser). Autoplay keeps playing runs, so frames of
/// the title, the ride, shots with their bursts and the end screens all count. The 3D view is
/// drawn at `renderScale` (DesktopWindowSettings::kAutoRenderScale: as the player's window
/// chooses it); the counters give the mean and least scale the measured frames were drawn at.
/// With `lit` false the stage's WorldLighting is switched off: the flat stage's plain fixed
/// light on the cleared background, without shadows, fog or sky, as a yardstick measured in the
/// same minutes.
void DefaultStageFrames(benchmark::State& state, bool lit, float renderScale) {
  test::XvfbServer server("1280x2048x24");
  if (server.Display().empty()) {
    state.SkipWithError(server.Error().c_str());
    return;
  }
  WindowedStage stage(server, renderScale);
  // RS_FRAME_LOG=FILE writes a line for each measured frame: its time, its step's (the game and
  // the drawing calls) and its present's (the rasteriser finishing and the copy to the X
  // server), the CPU time of all the process's threads in it (milliseconds), the scale it was
  // drawn at and the runs finished before it (a run's frames start at its end screen).
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> frameLog(nullptr, std::fclose);
  if (const char* path = std::getenv("RS_FRAME_LOG")) frameLog.reset(std::fopen(path, "w"));
  if (frameLog) std::fprintf(frameLog.get(), "frame_ms step_ms present_ms cpu_ms scale run\n");
  if (!lit)
    if (auto* lighting = stage.engine->FindObjectOfType<WorldLighting>())
      lighting->SetEnabled(false);
  // A whole run first: every screen, burst and glyph has been drawn once, so buffers, caches
  // and the font's texture have grown to what the stage needs (and the scale has settled).
  while (stage.autoPlayer.FinishedRuns() < 1) stage.Frame();
  for (int i = 0; i < 120; ++i) stage.Frame();
  std::vector<double> milliseconds;
  milliseconds.reserve(100000);
  double scaleSum = 0;
  float leastScale = 1;
  stage.countDraw = true;
  const double processStart = ProcessCpuSeconds();
  for (auto _ : state) {
    const float scale = stage.window->RenderScale();
    scaleSum += scale;
    leastScale = std::min(leastScale, scale);
    const auto start = WallClock::now();
    const double cpuStart = frameLog ? ProcessCpuSeconds() : 0;
    stage.Frame();
    const auto end = WallClock::now();
    const double seconds = Seconds(end - start);
    state.SetIterationTime(seconds);
    milliseconds.push_back(1000 * seconds);
    if (frameLog)
      std::fprintf(frameLog.get(), "%.3f %.3f %.3f %.3f %.2f %d\n", 1000 * seconds,
                   1000 * stage.stepSeconds, 1000 * Seconds(end - stage.stepped),
                   1000 * (ProcessCpuSeconds() - cpuStart), scale, stage.autoPlayer.FinishedRuns());
  }
  stage.countDraw = false;
  const auto frames = static_cast<double>(state.iterations());
  // The rasteriser's threads work for the frame too, beside the main thread's own CPU time.
  state.counters["process_cpu_ms"] = 1000 * (ProcessCpuSeconds() - processStart) / frames;
  state.counters["median_ms"] = Percentile(milliseconds, 0.5);
  state.counters["p99_ms"] = Percentile(milliseconds, 0.99);
  state.counters["draw_allocs_per_frame"] = static_cast<double>(stage.drawAllocations) / frames;
  state.counters["runs"] = stage.autoPlayer.FinishedRuns();
  state.counters["drawable_h"] = stage.window->DrawableHeight();
  state.counters["render_scale"] = scaleSum / frames;
  state.counters["render_scale_min"] = leastScale;
}
constexpr float kAutoScale = DesktopWindowSettings::kAutoRenderScale;
void BM_DefaultStageFrame(benchmark::State& state) { DefaultStageFrames(state, true, kAutoScale); }
void BM_DefaultStageFrameFullScale(benchmark::State& state) { DefaultStageFrames(state, true, 1); }
void BM_DefaultStageFrameLightingOff(benchmark::State& state) {
  DefaultStageFrames(state, false, 1);
}
BENCHMARK(BM_DefaultStageFrameLightingOff)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3000);
BENCHMARK(BM_DefaultStageFrameFullScale)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3000);
BENCHMARK(BM_DefaultStageFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3000);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
