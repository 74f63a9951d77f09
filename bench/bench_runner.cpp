// The headless runner as a user starts it: `railstrike --headless --autoplay --seed 1` spawned as
// its own process, timed from the spawn to its summary line. One run is the process's whole cost
// (libraries, set-up, the scene, a run, the summary), beside `railstrike --help` (the libraries
// alone) and with the data and cache folders new or kept from earlier starts; the steady rate is
// the difference between many runs and one, in simulated seconds per wall second, beside the same
// runs played in this process by a stage set up as the runner sets up its own, alternating in the
// same minutes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/AutoplayStage.h"

namespace rs {
namespace {

using WallClock = std::chrono::steady_clock;

constexpr double kDt = 1.0 / 60.0;  // the runner's default step
constexpr int kManyRuns = 30;

/// A program beside this benchmark's own executable.
std::string Beside(const char* name) {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

/// A folder of the benchmark's own in the temporary folder.
std::string OwnTemporary(const char* what) {
  return (std::filesystem::temp_directory_path() /
          ("rs-bench-runner-" + std::to_string(getpid()) + what))
      .string();
}

/// Where a start keeps its preferences and downloads: folders of the benchmark's own, new for
/// each start (`fresh`: a first start on the machine) or kept from the starts before.
struct Folders {
  bool fresh = true;
  std::string data = OwnTemporary("-data");
  std::string cache = OwnTemporary("-cache");
  ~Folders() { Clear(); }
  void Clear() const {
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(cache);
  }
};

struct Started {
  double seconds = 0;   // spawn to the first line on standard output
  std::string line;     // that line
  bool exited = false;  // with status 0
};

/// Spawns `args` (the program beside this one first) with standard error dropped, and times it
/// to the first line it writes to standard output.
Started Spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  Started started;
  if (pipe2(fds, O_CLOEXEC) != 0) return started;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = WallClock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  char c = 0;
  while (spawned == 0 && read(fds[0], &c, 1) == 1 && c != '\n') started.line += c;
  started.seconds = std::chrono::duration<double>(WallClock::now() - start).count();
  close(fds[0]);
  int status = 0;
  if (spawned == 0) waitpid(pid, &status, 0);
  started.exited = spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return started;
}

struct Run {
  double seconds = 0;  // spawn to the summary line
  long frames = 0;     // the summary's frame count
  bool ok = false;
};

/// Runs the headless runner for `runs` autoplayed runs of the default stage, in `folders`.
Run RunRunner(int runs, const Folders& folders = {}) {
  const Started started =
      Spawn({Beside("railstrike"), "--headless", "--autoplay", "--seed", "1", "--runs",
             std::to_string(runs), "--data-dir", folders.data, "--cache-dir", folders.cache});
  if (folders.fresh) folders.Clear();
  Run run;
  run.seconds = started.seconds;
  const size_t at = started.line.find("\"frames\":");
  if (at != std::string::npos) run.frames = std::atol(started.line.c_str() + at + 9);
  run.ok = started.exited && run.frames > 0;
  return run;
}

/// The floor under a start: `railstrike --help` loads the same libraries, reads its command line
/// and prints its first line.
void BM_RunnerHelp(benchmark::State& state) {
  for (auto _ : state) {
    const Started help = Spawn({Beside("railstrike"), "--help"});
    if (!help.exited) {
      state.SkipWithError("railstrike --help failed");
      return;
    }
    state.SetIterationTime(help.seconds);
  }
}
BENCHMARK(BM_RunnerHelp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

/// Process start to summary for one autoplayed run: with folders new to each start (arg 1), or
/// with the preferences and the downloaded house-ad video of the starts before, as a player's
/// everyday start finds them (arg 0; one untimed start makes them first).
void BM_RunnerOneRun(benchmark::State& state) {
  Folders folders;
  folders.fresh = state.range(0) == 1;
  if (!folders.fresh) RunRunner(1, folders);
  long frames = 0;
  for (auto _ : state) {
    const Run one = RunRunner(1, folders);
    if (!one.ok) {
      state.SkipWithError("the runner failed");
      return;
    }
    state.SetIterationTime(one.seconds);
    frames = one.frames;
  }
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_RunnerOneRun)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("fresh_folders")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

constexpr int kStartUpRuns = 5;  // runs 2 to 5 hold the first showing of each house ad's video

/// The times of the same runs as the runner processes play them, in this process: a stage set up
/// as the runner sets up its own, in new folders, whose first run is played untimed, then runs 2
/// to kStartUpRuns and the runs after them up to kManyRuns, each span timed. They hold what a
/// runner's runs past its first hold and BM_DefaultStageAutoplay's frames long past start-up do
/// not: the first showing of each house ad's video (its decoder opened, the first picture
/// awaited) and the preferences' commits.
struct InProcessRuns {
  double startUp = 0;  // runs 2 to kStartUpRuns
  double past = 0;     // the runs after them
  bool ok = false;     // the runs ended where the runner's did
};
InProcessRuns PlayRunsPastTheFirst(long firstRunFrames, long startUpFrames, long pastFrames) {
  const Folders folders;
  bench::DefaultStage stage({folders.data, folders.cache});
  auto play = [&](long frames) {
    const auto start = WallClock::now();
    for (long i = 0; i < frames; ++i) stage.Frame();
    return std::chrono::duration<double>(WallClock::now() - start).count();
  };
  play(firstRunFrames);
  InProcessRuns runs;
  runs.startUp = play(startUpFrames);
  runs.ok = stage.autoPlayer.FinishedRuns() == kStartUpRuns;
  runs.past = play(pastFrames);
  runs.ok = runs.ok && stage.autoPlayer.FinishedRuns() == kManyRuns;
  return runs;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

/// The runner once started: kManyRuns runs less one run, so start-up, set-up and the summary
/// cancel out; the iteration's time is that difference. After each set of processes the same
/// runs are played in this process (PlayRunsPastTheFirst): the yardstick, under the same load.
/// Beside it, the runs past the kStartUpRuns-th (kManyRuns runs less kStartUpRuns runs): what is
/// left once the libraries loaded beside the first run and the house ads' first showings are
/// behind.
void BM_RunnerSteadyAutoplay(benchmark::State& state) {
  double seconds = 0;
  double inProcessSeconds = 0;
  long frames = 0;
  std::vector<double> ratios;      // of each iteration: the in-process time over the runner's
  std::vector<double> pastRatios;  // the same, of the runs past the kStartUpRuns-th
  for (auto _ : state) {
    const Run one = RunRunner(1);
    const Run startUp = RunRunner(kStartUpRuns);
    const Run many = RunRunner(kManyRuns);
    if (!one.ok || !startUp.ok || !many.ok) {
      state.SkipWithError("the runner failed");
      return;
    }
    state.SetIterationTime(many.seconds - one.seconds);
    seconds += many.seconds - one.seconds;
    frames += many.frames - one.frames;
    const InProcessRuns inProcess =
        PlayRunsPastTheFirst(one.frames, startUp.frames - one.frames, many.frames - startUp.frames);
    if (!inProcess.ok) {
      state.SkipWithError("the runs in this process did not end as the runner's did");
      return;
    }
    inProcessSeconds += inProcess.startUp + inProcess.past;
    ratios.push_back((inProcess.startUp + inProcess.past) / (many.seconds - one.seconds));
    pastRatios.push_back(inProcess.past / (many.seconds - startUp.seconds));
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["us_per_frame"] = 1e6 * seconds / static_cast<double>(frames);
  state.counters["sim_s_per_wall_s"] = static_cast<double>(frames) * kDt / seconds;
  state.counters["in_process_us_per_frame"] = 1e6 * inProcessSeconds / static_cast<double>(frames);
  state.counters["in_process_sim_s_per_wall_s"] =
      static_cast<double>(frames) * kDt / inProcessSeconds;
  state.counters["of_in_process"] = inProcessSeconds / seconds;
  // On a shared machine one set may meet a burst of load the other missed: the median of the
  // sets' ratios is the steadier figure.
  state.counters["of_in_process_median"] = Median(ratios);
  state.counters["past_start_up_of_in_process_median"] = Median(pastRatios);
}
BENCHMARK(BM_RunnerSteadyAutoplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
