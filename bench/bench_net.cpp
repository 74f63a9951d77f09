// Downloads from the loopback test server: 100 small files through WebRequest, all in flight
// together and one after another, beside plain libcurl's easy interface fetching the same files
// one after another; bytes copied per byte received; heap bytes held per request in flight; the
// longest frame of network work while 20 downloads run; the same 100 files through DataManager's
// cache, downloaded and written whole, then read back from it.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "framework/services/DataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/Application.h"
#include "platform/net/WebRequest.h"
#include "platform/storage/WholeFile.h"
#include "tests/support/HttpTestServer.h"

// Heap bytes the main thread holds: C++ allocations made on it and every allocation of curl
// (which runs on it alone); the server's threads are left out.
namespace rs::bench {
inline std::atomic<bool> counting{false};
inline std::thread::id mainThread = std::this_thread::get_id();
inline long long liveBytes = 0;

inline bool Counted() { return counting && std::this_thread::get_id() == mainThread; }
inline void* Track(void* p) {
  if (p && Counted()) liveBytes += static_cast<long long>(malloc_usable_size(p));
  return p;
}
inline void Untrack(void* p) {
  if (p && Counted()) liveBytes -= static_cast<long long>(malloc_usable_size(p));
}
}  // namespace rs::bench

void* operator new(std::size_t size) {
  if (void* p = std::malloc(size ? size : 1)) return rs::bench::Track(p);
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  rs::bench::Untrack(p);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  rs::bench::Untrack(p);
  std::free(p);
}

namespace rs {
namespace {

using test::HttpTestServer;

constexpr int kFiles = 100;
constexpr size_t kSmallFileBytes = 2 * 1024;
constexpr int kConcurrentDownloads = 20;
constexpr size_t kLargeFileBytes = 512 * 1024;
constexpr float kFrame = 1.0f / 60.0f;

void* CurlMalloc(size_t size) { return bench::Track(std::malloc(size)); }
void CurlFree(void* p) {
  bench::Untrack(p);
  std::free(p);
}
void* CurlRealloc(void* p, size_t size) {
  bench::Untrack(p);
  return bench::Track(std::realloc(p, size));
}
char* CurlStrdup(const char* text) { return static_cast<char*>(bench::Track(strdup(text))); }
void* CurlCalloc(size_t count, size_t size) { return bench::Track(std::calloc(count, size)); }

// curl's allocations go through the counters; this runs before any request is made.
const bool kCurlCounted = [] {
  return curl_global_init_mem(CURL_GLOBAL_DEFAULT, CurlMalloc, CurlFree, CurlRealloc, CurlStrdup,
                              CurlCalloc) == CURLE_OK;
}();

std::string Body(size_t bytes, int seed) {
  std::string body(bytes, 'a');
  for (size_t i = 0; i < bytes; ++i) body[i] = static_cast<char>('a' + (i * 7 + seed) % 26);
  return body;
}

std::string FilePath(int i) { return "/files/" + std::to_string(i) + ".txt"; }

HttpTestServer& Server() {
  static HttpTestServer* server = [] {
    auto* s = new HttpTestServer();
    for (int i = 0; i < kFiles; ++i) s->Serve(FilePath(i), Body(kSmallFileBytes, i), "text/plain");
    for (int i = 0; i < kConcurrentDownloads; ++i)
      s->Serve("/large/" + std::to_string(i), Body(kLargeFileBytes, i));
    s->Fail("/stall", HttpTestServer::Failure::StallSilent);
    return s;
  }();
  return *server;
}

std::vector<std::string> Urls() {
  std::vector<std::string> urls;
  for (int i = 0; i < kFiles; ++i) urls.push_back(Server().Url(FilePath(i)));
  return urls;
}

void StepUntilDone(Engine& engine, const std::vector<WebRequest>& requests) {
  for (;;) {
    const bool done =
        std::all_of(requests.begin(), requests.end(), [](auto& r) { return r.IsDone(); });
    if (done) return;
    engine.Step(kFrame);
  }
}

void CheckAllGood(benchmark::State& state, const std::vector<WebRequest>& requests) {
  for (const WebRequest& request : requests)
    if (!request.Error().empty() || request.Bytes().size() != kSmallFileBytes)
      state.SkipWithError(("failed: " + request.Error()).c_str());
}

/// 100 files, all sent at once, the engine stepping frames back to back until every one is in.
void BM_WebRequestAllInFlight(benchmark::State& state) {
  const auto urls = Urls();
  Engine engine;
  for (auto _ : state) {
    std::vector<WebRequest> requests;
    requests.reserve(urls.size());
    for (const auto& url : urls) {
      requests.push_back(WebRequest::Get(url));
      requests.back().Send();
    }
    StepUntilDone(engine, requests);
    CheckAllGood(state, requests);
  }
  const WebRequestCounters counters = WebRequest::Counters();
  state.counters["files_per_s"] = benchmark::Counter(
      static_cast<double>(kFiles * state.iterations()), benchmark::Counter::kIsRate);
  state.counters["copied_per_received"] =
      static_cast<double>(counters.bytesCopied) / static_cast<double>(counters.bytesReceived);
}
BENCHMARK(BM_WebRequestAllInFlight)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same files one after another, the next sent when the last is done.
void BM_WebRequestOneAfterAnother(benchmark::State& state) {
  const auto urls = Urls();
  Engine engine;
  for (auto _ : state) {
    for (const auto& url : urls) {
      std::vector<WebRequest> one;
      one.push_back(WebRequest::Get(url));
      one.back().Send();
      StepUntilDone(engine, one);
      CheckAllGood(state, one);
    }
  }
  state.counters["files_per_s"] = benchmark::Counter(
      static_cast<double>(kFiles * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WebRequestOneAfterAnother)->Unit(benchmark::kMillisecond)->UseRealTime();

size_t AppendTo(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

/// The yardstick: libcurl's easy interface, one handle reused for the same files one after
/// another (as the `curl` tool does with several URLs), blocking in curl_easy_perform.
void BM_CurlEasyOneAfterAnother(benchmark::State& state) {
  const auto urls = Urls();
  CURL* easy = curl_easy_init();
  std::string body;
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendTo);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
  for (auto _ : state) {
    for (const auto& url : urls) {
      body.clear();
      curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
      if (curl_easy_perform(easy) != CURLE_OK || body.size() != kSmallFileBytes)
        state.SkipWithError("curl failed");
    }
  }
  curl_easy_cleanup(easy);
  state.counters["files_per_s"] = benchmark::Counter(
      static_cast<double>(kFiles * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CurlEasyOneAfterAnother)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Heap bytes held per request in flight: 20 requests sent to a path that never answers, once
/// they are connected and have sent their GET, beside the heap before they were made.
void BM_HeapPerRequestInFlight(benchmark::State& state) {
  Engine engine;
  const std::string url = Server().Url("/stall");
  // Warm up the engine's transfer list and curl's connection cache once.
  {
    std::vector<WebRequest> warm;
    for (int i = 0; i < kConcurrentDownloads; ++i) warm.push_back(WebRequest::Get(url));
    for (auto& r : warm) r.Send();
    for (int frame = 0; frame < 10; ++frame) engine.Step(kFrame);
  }
  if (!kCurlCounted) state.SkipWithError("curl's allocations cannot be counted");
  double perRequest = 0;
  for (auto _ : state) {
    std::vector<WebRequest> requests;
    requests.reserve(kConcurrentDownloads);
    bench::liveBytes = 0;
    bench::counting = true;
    for (int i = 0; i < kConcurrentDownloads; ++i) requests.push_back(WebRequest::Get(url));
    for (auto& r : requests) r.Send();
    for (int frame = 0; frame < 10; ++frame) {
      engine.Step(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const long long held = bench::liveBytes;
    bench::counting = false;
    perRequest = static_cast<double>(held) / kConcurrentDownloads;
    if (WebRequest::InFlight() != kConcurrentDownloads) state.SkipWithError("not in flight");
    state.PauseTiming();
    requests.clear();
    state.ResumeTiming();
  }
  state.counters["heap_bytes_per_request"] = perRequest;
}
BENCHMARK(BM_HeapPerRequestInFlight)->Unit(benchmark::kMillisecond)->Iterations(3);

double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// Frames while 20 downloads of 512 KiB run: the longest and the mean time a frame spends in
/// the network poll (the engine's frame with nothing else in the scene), as wall time and as
/// the main thread's CPU time (which a loaded machine's preemptions do not inflate).
void BM_LongestFrameWith20Downloads(benchmark::State& state) {
  Engine engine;
  double longest = 0;
  double longestCpu = 0;
  double firstCpu = 0;
  double total = 0;
  long frames = 0;
  for (auto _ : state) {
    std::vector<WebRequest> requests;
    for (int i = 0; i < kConcurrentDownloads; ++i) {
      requests.push_back(WebRequest::Get(Server().Url("/large/" + std::to_string(i))));
      requests.back().Send();
    }
    for (bool first = true;; first = false) {
      const bool done =
          std::all_of(requests.begin(), requests.end(), [](auto& r) { return r.IsDone(); });
      if (done) break;
      const auto start = std::chrono::steady_clock::now();
      const double cpuStart = ThreadCpuMilliseconds();
      engine.Step(kFrame);
      const double cpu = ThreadCpuMilliseconds() - cpuStart;
      // The first frame opens the 20 connections; the ones after it move the bodies.
      (first ? firstCpu : longestCpu) = std::max(first ? firstCpu : longestCpu, cpu);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      longest = std::max(longest, ms);
      total += ms;
      ++frames;
      // Frames a millisecond apart, so that data piles up between polls as in a running game.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const WebRequest& request : requests)
      if (!request.Error().empty() || request.Bytes().size() != kLargeFileBytes)
        state.SkipWithError(("failed: " + request.Error()).c_str());
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["longest_frame_cpu_ms"] = longestCpu;
  state.counters["first_frame_cpu_ms"] = firstCpu;
  state.counters["mean_frame_ms"] = frames ? total / static_cast<double>(frames) : 0;
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_LongestFrameWith20Downloads)->Unit(benchmark::kMillisecond)->Iterations(5);

/// An engine with a DataManager and a cache folder of its own, removed again at the end.
class CacheBench {
 public:
  CacheBench()
      : folder_(std::filesystem::temp_directory_path() /
                ("rs-bench-cache-" + std::to_string(::getpid()))) {
    Application::SetTemporaryCachePath(folder_.string());
    engine_.CreateObject("DataManager").AddComponent<DataManager>();
  }
  ~CacheBench() { std::filesystem::remove_all(folder_); }
  CacheBench(const CacheBench&) = delete;
  CacheBench& operator=(const CacheBench&) = delete;

  void EmptyCache() {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  /// Loads every URL through the cache into a file of its own; returns when all are written.
  std::vector<DataManager::TextBuffer> LoadAll(const std::vector<std::string>& urls) {
    std::vector<DataManager::TextBuffer> results;
    for (size_t i = 0; i < urls.size(); ++i) {
      results.push_back(std::make_shared<std::string>());
      DataManager::LoadCachedWebText(results.back(),
                                     (folder_ / (std::to_string(i) + ".txt")).string(), urls[i]);
    }
    while (std::any_of(results.begin(), results.end(), [](auto& r) { return r->empty(); }))
      engine_.Step(kFrame);
    engine_.Step(kFrame);  // the frame in which the last loads write their files
    return results;
  }
  size_t CachedFiles() const {
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      files += entry.is_regular_file() ? 1 : 0;
    return files;
  }

 private:
  Engine engine_;
  std::filesystem::path folder_;
};

/// 100 small files through the cache: LoadCachedWebText of each into an empty cache folder, all
/// started at once, the engine stepping frames back to back until every text is in and written
/// whole (download, flushed partial file, rename).
void BM_DataManagerFilesThroughTheCache(benchmark::State& state) {
  const auto urls = Urls();
  CacheBench bench;
  for (auto _ : state) {
    state.PauseTiming();
    bench.EmptyCache();
    state.ResumeTiming();
    const auto results = bench.LoadAll(urls);
    if (static_cast<int>(bench.CachedFiles()) != kFiles) state.SkipWithError("not all cached");
    for (const auto& result : results)
      if (result->size() != kSmallFileBytes) state.SkipWithError("a text is not whole");
  }
  state.counters["files_per_s"] = benchmark::Counter(
      static_cast<double>(kFiles * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DataManagerFilesThroughTheCache)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same 100 loads once the files are cached: each is read from its file, no request.
void BM_DataManagerFilesFromTheCache(benchmark::State& state) {
  const auto urls = Urls();
  CacheBench bench;
  bench.EmptyCache();
  bench.LoadAll(urls);
  for (auto _ : state) {
    const auto results = bench.LoadAll(urls);
    for (const auto& result : results)
      if (result->size() != kSmallFileBytes) state.SkipWithError("a text is not whole");
  }
  state.counters["files_per_s"] = benchmark::Counter(
      static_cast<double>(kFiles * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DataManagerFilesFromTheCache)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The cache's share of the above: 100 texts of the same size written whole (partial file,
/// fsync, rename) into an empty folder, with no network.
void BM_WholeFileWrite100SmallFiles(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("rs-bench-write-" + std::to_string(::getpid()));
  const std::string body = Body(kSmallFileBytes, 0);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    state.ResumeTiming();
    for (int i = 0; i < kFiles; ++i)
      if (!WholeFile::WriteText(folder / (std::to_string(i) + ".txt"), body).empty())
        state.SkipWithError("a write failed");
  }
  std::filesystem::remove_all(folder);
  state.counters["files_per_s"] = benchmark::Counter(
      static_cast<double>(kFiles * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeFileWrite100SmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace rs

BENCHMARK_MAIN();
