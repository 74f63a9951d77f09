// Downloads from hostile or broken servers (the loopback test server): the peak resident memory
// of loads whose bodies never end, and the requests a file that always fails draws per
// simulated minute while panels keep asking for it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/services/DataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/net/WebRequest.h"
#include "tests/support/HttpTestServer.h"

namespace rs {
namespace {

using test::HttpTestServer;
using Failure = HttpTestServer::Failure;

constexpr float kFrame = 1.0f / 60.0f;
// The failing-file run steps coarser frames with a little real time between them, so that a
// request to the loopback server takes about a frame, as it takes a frame or two on a phone.
constexpr float kCoarseFrame = 0.1f;
constexpr int kCoarseFramesAMinute = 600;
constexpr int kCoarseFramesBetweenShowings = 100;

double PeakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

int OpenFiles() {
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++files;
  return files;
}

/// An engine with a DataManager and a cache folder of its own, removed again at the end.
class FaultBench {
 public:
  FaultBench()
      : folder_(std::filesystem::temp_directory_path() /
                ("rs-bench-faults-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder_);
    Application::SetTemporaryCachePath(folder_.string());
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    engine_.CreateObject("DataManager").AddComponent<DataManager>();
  }
  ~FaultBench() { std::filesystem::remove_all(folder_); }
  FaultBench(const FaultBench&) = delete;
  FaultBench& operator=(const FaultBench&) = delete;

  std::string CacheFile(const std::string& name) const { return (folder_ / name).string(); }
  void Step(float dt = kFrame) { engine_.Step(dt); }

 private:
  Engine engine_;
  std::filesystem::path folder_;
};

/// One text, one image and two videos whose bodies never end (chunked without end, or a
/// Content-Length of 1 TiB), at the default limits (2 MiB of text, 256 MiB of image or video),
/// until each has failed `attempts` times: the process's peak resident memory afterwards.
void BM_EndlessBodiesPeakRss(benchmark::State& state) {
  const int attempts = static_cast<int>(state.range(0));
  const struct {
    const char* path;
    Failure failure;
  } endless[] = {{"/version.txt", Failure::Endless},
                 {"/ad.png", Failure::Endless},
                 {"/ad.mp4", Failure::Endless},
                 {"/huge.mp4", Failure::HugeLength}};
  const int quiet = Log::AddSink([](LogLevel, std::string_view) {});
  for (auto _ : state) {
    HttpTestServer server;
    FaultBench bench;
    for (const auto& e : endless) server.Fail(e.path, e.failure);
    DataManager::LoadCachedWebText(std::make_shared<std::string>(), bench.CacheFile("version.txt"),
                                   server.Url("/version.txt"));
    DataManager::LoadCachedWebImage(bench.CacheFile("ad.png"), server.Url("/ad.png"), nullptr,
                                    [] {});
    DataManager::LoadCachedWebVideo(bench.CacheFile("ad.mp4"), server.Url("/ad.mp4"), nullptr,
                                    [] {});
    DataManager::LoadCachedWebVideo(bench.CacheFile("huge.mp4"), server.Url("/huge.mp4"), nullptr,
                                    [] {});
    // The failures' pauses pass in simulated time; frames follow each other back to back.
    while (std::any_of(std::begin(endless), std::end(endless),
                       [&](const auto& e) { return server.Requests(e.path) <= attempts; }))
      bench.Step();
    state.counters["requests"] = 0;
    for (const auto& e : endless) state.counters["requests"] += server.Requests(e.path);
  }
  Log::RemoveSink(quiet);
  state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_EndlessBodiesPeakRss)->Arg(3)->Unit(benchmark::kSecond)->Iterations(1);

/// A video that always fails (HTTP 500), asked for by a panel showing every 10 simulated
/// seconds over `minutes` simulated minutes (one load each showing): the requests it draws in
/// the first minute and at most in any later one, the warnings logged, the loads still waiting
/// and the files the process holds open at the end beside the start.
void BM_FailingFileRequestsPerMinute(benchmark::State& state) {
  const int minutes = static_cast<int>(state.range(0));
  int warnings = 0;
  const int sink = Log::AddSink([&](LogLevel level, std::string_view) {
    if (level == LogLevel::Warning) ++warnings;
  });
  for (auto _ : state) {
    HttpTestServer server;
    FaultBench bench;
    server.Fail("/ad.mp4", Failure::Status500);
    const int filesBefore = OpenFiles();
    std::vector<int> perMinute;
    int finished = 0;
    for (int minute = 0; minute < minutes; ++minute) {
      const int before = server.Requests("/ad.mp4");
      for (int frame = 0; frame < kCoarseFramesAMinute; ++frame) {
        if (frame % kCoarseFramesBetweenShowings == 0)
          DataManager::LoadCachedWebVideo(bench.CacheFile("ad.mp4"), server.Url("/ad.mp4"), nullptr,
                                          [&] { ++finished; });
        bench.Step(kCoarseFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      perMinute.push_back(server.Requests("/ad.mp4") - before);
    }
    state.counters["first_minute"] = perMinute.front();
    state.counters["max_later_minute"] = *std::max_element(perMinute.begin() + 1, perMinute.end());
    state.counters["requests"] = server.Requests("/ad.mp4");
    state.counters["loads"] = minutes * kCoarseFramesAMinute / kCoarseFramesBetweenShowings;
    state.counters["finished"] = finished;
    state.counters["open_files_added"] = OpenFiles() - filesBefore;
  }
  Log::RemoveSink(sink);
  state.counters["warnings"] = warnings;
}
BENCHMARK(BM_FailingFileRequestsPerMinute)->Arg(10)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
