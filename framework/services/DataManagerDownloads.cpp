#include "framework/services/DataManager.h"

// DataManager: download limits and the routines that load texts, images and videos into cache
// files.

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <system_error>
#include <utility>

#include "framework/services/DataManagerShared.h"
#include "framework/services/DeviceManager.h"
#include "framework/services/RetryBackoff.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineExtension.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/OneLine.h"
#include "platform/device/Application.h"
#include "platform/net/WebRequest.h"
#include "platform/storage/WholeFile.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Texture.h"
#include "platform/video/VideoPlayer.h"

namespace rs {

namespace fs = std::filesystem;

namespace {

using detail::CacheNameIn;
using detail::Quote;
using detail::WriteWhole;

/// The same seed in every engine, so that a run's retry pauses repeat exactly.
constexpr std::minstd_rand::result_type kJitterSeed = 20'240'117;

using PathSet = std::set<std::string, std::less<>>;

/// One engine's loads into cache files: the files being fetched, each by one loader (a load of
/// a file in the set waits for that loader instead of sending requests of its own), and the
/// source of the retry pauses' jitter, kept apart from the game's random sequence.
struct CacheLoads : EngineExtension {
  std::shared_ptr<PathSet> fetching = std::make_shared<PathSet>();
  std::minstd_rand jitter{kJitterSeed};
  uint64_t textLimitBytes = DataManager::kDefaultTextLimitBytes;
  uint64_t mediaLimitBytes = DataManager::kDefaultMediaLimitBytes;
};

CacheLoads* CurrentCacheLoads() {
  Engine* engine = Engine::Current();
  return engine ? &engine->Extension<CacheLoads>() : nullptr;
}

/// A number in [0, 1] from the engine's jitter source (0 without an engine).
float Jitter() {
  CacheLoads* loads = CurrentCacheLoads();
  if (!loads) return 0;
  const auto drawn = loads->jitter() - std::minstd_rand::min();
  return static_cast<float>(drawn) /
         static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
}

/// A loader's hold on the cache file it fetches, given up when the loader ends (or is stopped).
class FetchClaim {
 public:
  FetchClaim() = default;
  ~FetchClaim() { Release(); }
  FetchClaim(FetchClaim&& other) noexcept
      : fetching_(std::move(other.fetching_)), path_(std::move(other.path_)), held_(other.held_) {
    other.held_ = false;
  }
  FetchClaim& operator=(FetchClaim&& other) noexcept {
    if (this != &other) {
      Release();
      fetching_ = std::move(other.fetching_);
      path_ = std::move(other.path_);
      held_ = std::exchange(other.held_, false);
    }
    return *this;
  }

  /// Claims `path` for the caller; an empty claim when another loader holds it.
  static FetchClaim Take(const std::string& path) {
    FetchClaim claim;
    CacheLoads* loads = CurrentCacheLoads();
    if (loads && !loads->fetching->insert(path).second) return claim;
    if (loads) claim.fetching_ = loads->fetching;
    claim.path_ = path;
    claim.held_ = true;
    return claim;
  }
  /// True while a loader of the running engine holds `path`.
  static bool Held(std::string_view path) {
    CacheLoads* loads = CurrentCacheLoads();
    return loads && loads->fetching->contains(path);
  }
  explicit operator bool() const { return held_; }

 private:
  void Release() {
    if (!held_) return;
    held_ = false;
    if (const std::shared_ptr<PathSet> fetching = fetching_.lock()) fetching->erase(path_);
  }
  std::weak_ptr<PathSet> fetching_;
  std::string path_;
  bool held_ = false;
};

/// True when a load that joined another loader's fetch still has somebody to hand the result to.
template <class View>
bool Awaited(const Handle<View>& view, const DataManager::FinishEvent& finished) {
  return view.Get() != nullptr || static_cast<bool>(finished);
}

bool IsCachedFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

/// A writer of a load's cache file, opened as WriteWhole would write it.
WholeFile::Writer OpenWriter(const std::string& localPath) {
  const std::string folder = DataManager::CacheFolder();
  const std::string_view name = CacheNameIn(localPath, folder);
  return name.empty() ? WholeFile::Writer(localPath) : WholeFile::Writer(folder, std::string(name));
}

/// A sent GET of an image or video whose body goes straight to `file` (which must outlive it),
/// not to memory, up to the media limit.
WebRequest StreamedGet(const std::string& url, WholeFile::Writer& file) {
  WebRequest request = WebRequest::Get(url);
  request.SetMaxBytes(DataManager::MediaDownloadLimit());
  request.SetBodySink([&file](std::span<const uint8_t> piece) { return file.Append(piece); });
  request.Send();
  return request;
}

/// A sent GET of an image kept in memory, up to the media limit.
WebRequest MediaGet(const std::string& url) {
  WebRequest request = WebRequest::Get(url);
  request.SetMaxBytes(DataManager::MediaDownloadLimit());
  request.Send();
  return request;
}

/// A sent GET of a text, up to the text limit.
WebRequest TextGet(const std::string& url) {
  WebRequest request = WebRequest::Get(url);
  request.SetMaxBytes(DataManager::TextDownloadLimit());
  request.Send();
  return request;
}

/// Why a streamed request failed: its error, and the file's when storing the body failed.
std::string FailureOf(const WebRequest& request, const WholeFile::Writer& file) {
  if (file.Error().empty()) return request.Error();
  return request.Error() + ": " + OneLine(file.Error());
}

}  // namespace

void DataManager::SetDownloadLimits(uint64_t textBytes, uint64_t mediaBytes) {
  if (!Engine::CurrentFor("DataManager::SetDownloadLimits")) return;
  CacheLoads& loads = *CurrentCacheLoads();
  loads.textLimitBytes = std::max<uint64_t>(textBytes, 1);
  loads.mediaLimitBytes = std::max<uint64_t>(mediaBytes, 1);
}

uint64_t DataManager::TextDownloadLimit() {
  const CacheLoads* loads = CurrentCacheLoads();
  return loads ? loads->textLimitBytes : kDefaultTextLimitBytes;
}

uint64_t DataManager::MediaDownloadLimit() {
  const CacheLoads* loads = CurrentCacheLoads();
  return loads ? loads->mediaLimitBytes : kDefaultMediaLimitBytes;
}

void DataManager::LoadCachedWebText(TextBuffer result, std::string localPath, std::string webUrl) {
  if (DataManager* host = Host("the text load of " + Quote(webUrl)))
    host->StartCoroutine(
        LoadCachedWebTextRoutine(std::move(result), std::move(localPath), std::move(webUrl)));
}

Routine DataManager::LoadCachedWebTextRoutine(TextBuffer result, std::string localPath,
                                              std::string webUrl) {
  if (!result) {
    Log::Error("DataManager: no text buffer for the text load of " + Quote(webUrl));
    co_return;
  }
  if (!IsAllowedLocalPath(localPath)) co_return;
  result->clear();
  FetchClaim claim;
  for (;;) {
    if (std::optional<std::string> cached = WholeFile::ReadText(localPath)) {
      result->append(*cached);
      co_return;
    }
    if ((claim = FetchClaim::Take(localPath))) break;
    // Another load fetches this file: its copy is read once it is written.
    while (FetchClaim::Held(localPath)) co_yield nullptr;
  }
  DataManager* host = Host("the download of " + Quote(webUrl));
  if (!host) co_return;
  host->StartCoroutine(LoadWebTextRoutine(result, webUrl));
  while (result->empty()) co_yield nullptr;
  WriteCacheText(localPath, *result);
}

Routine DataManager::LoadWebTextRoutine(TextBuffer result, std::string webUrl) {
  if (!result) {
    Log::Error("DataManager: no text buffer for the download of " + Quote(webUrl));
    co_return;
  }
  WebRequest request = WebRequest::Get(webUrl);
  request.SetMaxBytes(TextDownloadLimit());
  while (!DeviceManager::InternetEnabled()) co_yield WaitForSecondsRealtime(kNetworkWaitSeconds);
  request.Send();
  while (!request.IsDone()) co_yield nullptr;
  RetryBackoff backoff("DataManager: GET " + webUrl);
  while (!request.Error().empty()) {
    const float pause = backoff.Failed(request.Error(), Jitter());
    request = WebRequest();  // no connection is held through the pause
    co_yield WaitForSeconds(pause);
    request = TextGet(webUrl);
    while (!request.IsDone()) co_yield nullptr;
  }
  backoff.Succeeded();
  result->append(request.Text());
}

Routine DataManager::LoadWebTextAndParseRoutine(std::string webUrl, ParseFunction parseFunction) {
  WebRequest request = WebRequest::Get(webUrl);
  request.SetMaxBytes(TextDownloadLimit());
  while (!DeviceManager::InternetEnabled()) co_yield WaitForSecondsRealtime(kNetworkWaitSeconds);
  request.Send();
  while (!request.IsDone()) co_yield nullptr;
  // Retried at once, a bounded number of times; the backoff only keeps the log to two lines.
  RetryBackoff log("DataManager: GET " + webUrl);
  for (int failures = 0; !request.Error().empty();) {
    log.Failed(request.Error(), 0);
    if (++failures >= kParseRequestLimit) co_return;
    request = TextGet(webUrl);
    while (!request.IsDone()) co_yield nullptr;
  }
  log.Succeeded();
  if (parseFunction) parseFunction(std::string(request.Text()));
}

void DataManager::LoadCachedWebImage(std::string localPath, std::string webUrl,
                                     Handle<RawImage> rawImage, FinishEvent finishLoadEvent) {
  if (DataManager* host = Host("the image load of " + Quote(webUrl)))
    host->StartCoroutine(LoadCachedWebImageRoutine(std::move(localPath), std::move(webUrl),
                                                   rawImage, std::move(finishLoadEvent)));
}

Routine DataManager::LoadCachedWebImageRoutine(std::string localPath, std::string webUrl,
                                               Handle<RawImage> rawImage,
                                               FinishEvent finishLoadEvent) {
  if (!IsAllowedLocalPath(localPath)) co_return;
  auto texture = std::make_shared<Texture>(kImageTextureSize, kImageTextureSize);
  for (;;) {
    const std::optional<std::vector<uint8_t>> cached = WholeFile::ReadBytes(localPath);
    if (cached && CheckPngFile(*cached) && texture->LoadImage(*cached)) break;
    FetchClaim claim = FetchClaim::Take(localPath);
    if (!claim) {
      // Another load fetches this file: its copy is read once it is written.
      while (FetchClaim::Held(localPath) && Awaited(rawImage, finishLoadEvent)) co_yield nullptr;
      if (!Awaited(rawImage, finishLoadEvent)) co_return;
      continue;
    }
    // The body goes to the partial file as it arrives, and is read back to be decoded. When no
    // copy can be kept (a link or a file in the way, a full disk) the image is fetched into
    // memory and shown all the same.
    WholeFile::Writer file = OpenWriter(localPath);
    bool keepCopy = true;
    WebRequest request;
    RetryBackoff backoff("DataManager: GET " + webUrl);
    for (;;) {
      if (keepCopy && !file.Error().empty()) {
        Log::Error("DataManager: " + OneLine(file.Error()) + "; the image is not kept");
        keepCopy = false;
      }
      request = keepCopy ? StreamedGet(webUrl, file) : MediaGet(webUrl);
      co_yield nullptr;
      while (!request.IsDone()) co_yield nullptr;
      std::string failure = keepCopy ? FailureOf(request, file) : request.Error();
      if (failure.empty()) {
        std::optional<std::vector<uint8_t>> stored;
        if (keepCopy) stored = file.ReadBack();
        std::span<const uint8_t> body = request.Bytes();
        if (keepCopy)
          body = stored ? std::span<const uint8_t>(*stored) : std::span<const uint8_t>();
        // Only a body that decodes is kept: one that merely starts like an image (cut off,
        // damaged) would otherwise be cached and shown as a blank texture.
        if (CheckPngFile(body) && texture->LoadImage(body)) {
          backoff.Succeeded();
          if (!keepCopy) break;
          if (const std::string committed = file.Commit(); !committed.empty())
            Log::Error("DataManager: " + OneLine(committed));
          break;
        }
        failure = "DataManager: the image from " + Quote(webUrl) + " does not decode";
      }
      const float pause = backoff.Failed(failure, Jitter());
      const bool reopen = keepCopy && file.Error().empty();
      request = WebRequest();
      if (reopen) file = WholeFile::Writer();  // the partial file goes during the pause
      co_yield WaitForSeconds(pause);
      if (reopen) file = OpenWriter(localPath);
    }
    break;
  }
  if (RawImage* image = rawImage.Get()) image->SetTexture(texture);
  if (finishLoadEvent) finishLoadEvent();
}

void DataManager::LoadCachedWebVideo(std::string localPath, std::string webUrl,
                                     Handle<VideoPlayer> video, FinishEvent finishLoadEvent) {
  if (DataManager* host = Host("the video load of " + Quote(webUrl)))
    host->StartCoroutine(LoadCachedWebVideoRoutine(std::move(localPath), std::move(webUrl), video,
                                                   std::move(finishLoadEvent)));
}

Routine DataManager::LoadCachedWebVideoRoutine(std::string localPath, std::string webUrl,
                                               Handle<VideoPlayer> video,
                                               FinishEvent finishLoadEvent) {
  if (!IsAllowedLocalPath(localPath)) co_return;
  while (!IsCachedFile(localPath)) {
    FetchClaim claim = FetchClaim::Take(localPath);
    if (!claim) {
      // Another load fetches this file: the player is pointed at it once it is written.
      while (FetchClaim::Held(localPath) && Awaited(video, finishLoadEvent)) co_yield nullptr;
      if (!Awaited(video, finishLoadEvent)) co_return;
      continue;
    }
    // The body goes to the partial file as it arrives, never to memory.
    WholeFile::Writer file = OpenWriter(localPath);
    WebRequest request;
    RetryBackoff backoff("DataManager: GET " + webUrl);
    for (;;) {
      if (!file.Error().empty()) {
        // No copy can be kept (a link or a file in the way): the load ends without one.
        Log::Error("DataManager: " + OneLine(file.Error()));
        break;
      }
      request = StreamedGet(webUrl, file);
      co_yield nullptr;
      while (!request.IsDone()) co_yield nullptr;
      const std::string failure = FailureOf(request, file);
      if (failure.empty()) {
        backoff.Succeeded();
        if (const std::string stored = file.Commit(); !stored.empty())
          Log::Error("DataManager: " + OneLine(stored));
        break;
      }
      const float pause = backoff.Failed(failure, Jitter());
      request = WebRequest();
      file = WholeFile::Writer();  // the partial file goes during the pause
      co_yield WaitForSeconds(pause);
      file = OpenWriter(localPath);
    }
    break;
  }
  if (VideoPlayer* player = video.Get()) {
    player->SetUrl(localPath);
    if (!player->IsPrepared()) co_yield nullptr;
  }
  if (finishLoadEvent) finishLoadEvent();
}

}  // namespace rs
