// Playing a promotion video: how fast the decoder delivers RGBA pictures (or, for a program
// that draws none, their times alone) beside the `ffmpeg` command decoding the same file, how
// long a Play takes to show its first picture, and the heap allocations per picture once the
// video plays.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/detail/VideoDecoder.h"
#include "tests/support/AllocationCounter.h"

// Counts the C heap calls too (FFmpeg allocates with posix_memalign and malloc, not with new),
// by wrapping glibc's allocator for this program.
namespace rs::bench {
inline std::atomic<std::size_t> cAllocations{0};
inline std::atomic<std::size_t> cAllocationsOnMain{0};
inline pthread_t mainThread = pthread_self();
}  // namespace rs::bench

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);

static void CountCall() {
  if (!rs::test::counting) return;
  ++rs::bench::cAllocations;
  if (pthread_equal(pthread_self(), rs::bench::mainThread)) ++rs::bench::cAllocationsOnMain;
}
void* malloc(size_t size) {
  CountCall();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  CountCall();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  CountCall();
  return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
  CountCall();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  CountCall();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  CountCall();
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void free(void* p) { __libc_free(p); }
}

namespace rs {
namespace {

const std::string kVideo = std::string(RS_SOURCE_DIR) + "/assets/houseads/videos/skyhopper.mp4";
constexpr int kFramesPerPass = 90;  // 3 s at 30 fps
constexpr int kPasses = 100;

/// Runs `ffmpeg` with the given arguments, standard error into `log`; false when it failed.
bool RunFfmpeg(const std::vector<std::string>& args, const std::string& log) {
  std::vector<char*> argv;
  std::vector<std::string> all = {"ffmpeg", "-hide_banner", "-nostdin", "-benchmark"};
  all.insert(all.end(), args.begin(), args.end());
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// The "rtime=" seconds `ffmpeg -benchmark` reports (the decoding run, without start-up).
double ReportedSeconds(const std::string& log) {
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  const size_t at = s.rfind("rtime=");
  return at == std::string::npos ? 0 : std::atof(s.c_str() + at + 6);
}

/// `ffmpeg -threads 1 -i F -f null -` over the file played kPasses times: decoding only, one
/// thread (arg 0), or decoding and converting to RGBA as the player does (arg 1).
void BM_FfmpegCommandDecode(benchmark::State& state) {
  const bool rgba = state.range(0) == 1;
  const std::string log = "/tmp/bench_video_ffmpeg." + std::to_string(getpid()) + ".log";
  std::vector<std::string> args = {"-threads", "1",    "-stream_loop", std::to_string(kPasses - 1),
                                   "-i",       kVideo, "-an",          "-filter_threads",
                                   "1"};
  if (rgba) args.insert(args.end(), {"-pix_fmt", "rgba", "-sws_flags", "bilinear"});
  args.insert(args.end(), {"-f", "null", "-"});
  double reported = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!RunFfmpeg(args, log)) {
      state.SkipWithError("the ffmpeg command failed (is package ffmpeg installed?)");
      break;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    reported += ReportedSeconds(log);
  }
  std::remove(log.c_str());
  const double frames = static_cast<double>(state.iterations()) * kFramesPerPass * kPasses;
  state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  if (reported > 0) state.counters["frames_per_s_rtime"] = frames / reported;
}
BENCHMARK(BM_FfmpegCommandDecode)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("rgba")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// The player's decoder over the same kPasses passes (one decoding thread, RGBA pictures into
/// its ring, or with arg 0 no pictures: the frames' times alone), taken as fast as it delivers
/// them.
void BM_DecoderDecode(benchmark::State& state) {
  const bool pictures = state.range(0) == 1;
  for (auto _ : state) {
    detail::VideoDecoder decoder(kVideo, true, pictures);
    for (int i = 0; i < kFramesPerPass * kPasses; ++i) {
      const detail::DecodedFrame* frame = decoder.Peek(0, true);
      if (!frame) {
        state.SkipWithError(("decoding failed: " + decoder.Error()).c_str());
        return;
      }
      benchmark::DoNotOptimize(frame->pixels.data());
      decoder.Pop();
    }
  }
  const double frames = static_cast<double>(state.iterations()) * kFramesPerPass * kPasses;
  state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecoderDecode)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("pictures")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// From Play on a player whose frames do not wait (the window's way) to the frame that finds the
/// first picture decoded, becomes prepared and puts it in the texture. Arg 0: a new decoder,
/// which opens the file and decodes one picture; arg 1: the decoder the last Stop parked, given
/// the time to open the file again. The frames are stepped back to back, so the time is the
/// latency itself.
void BM_PlayToFirstPicture(benchmark::State& state) {
  const bool parked = state.range(0) == 1;
  VideoPlayer::SetWaitForFrames(false);
  Engine engine;
  GameObject& object = engine.CreateObject("Promo");
  object.AddComponent<RawImage>();
  auto& player = object.AddComponent<VideoPlayer>();
  player.SetUrl(kVideo);
  for (auto _ : state) {
    player.Stop();
    if (parked)
      detail::DecoderPark::AwaitFirstPictures();
    else
      detail::DecoderPark::Clear();
    const auto start = std::chrono::steady_clock::now();
    player.Play();
    while (!player.IsPrepared()) engine.Step(1.0f / 60);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  VideoPlayer::SetWaitForFrames(true);
}
// Fixed iterations: the time is counted from Play alone, and going by it the library would run
// the parked case's microseconds for hundreds of thousands of iterations, each waiting first for
// the decoder to seek back and decode ahead (minutes in all).
BENCHMARK(BM_PlayToFirstPicture)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("parked")
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

/// A playing video, one new picture a frame (30 frames a second on a 30 fps video): the frame's
/// cost, and the heap calls per picture shown, of our code (operator new) and of everything in
/// the process, FFmpeg's decoding thread included (malloc family).
void BM_PlayingFrame(benchmark::State& state) {
  Engine engine;
  GameObject& object = engine.CreateObject("Promo");
  object.AddComponent<RawImage>();
  auto& player = object.AddComponent<VideoPlayer>();
  player.SetUrl(kVideo);
  player.Play();
  for (int i = 0; i < 2 * kFramesPerPass; ++i) engine.Step(1.0f / 30);  // two passes: warm
  for (auto _ : state) engine.Step(1.0f / 30);

  const uint64_t before = player.FramesShown();
  bench::cAllocations = 0;
  bench::cAllocationsOnMain = 0;
  const size_t cppAllocations = test::CountAllocations([&] {
    for (int i = 0; i < 3 * kFramesPerPass; ++i) engine.Step(1.0f / 30);
  });
  const double shown = static_cast<double>(player.FramesShown() - before);
  state.counters["new_per_picture"] = static_cast<double>(cppAllocations) / shown;
  state.counters["malloc_per_picture"] = static_cast<double>(bench::cAllocations) / shown;
  state.counters["malloc_on_main_per_picture"] =
      static_cast<double>(bench::cAllocationsOnMain) / shown;
}
BENCHMARK(BM_PlayingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
