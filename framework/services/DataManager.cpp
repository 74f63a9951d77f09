#include "framework/services/DataManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <system_error>
#include <utility>

#include "framework/services/DeviceManager.h"
#include "framework/services/RetryBackoff.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineExtension.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/OneLine.h"
#include "platform/device/Application.h"
#include "platform/net/WebRequest.h"
#include "platform/storage/TextAsset.h"
#include "platform/storage/WholeFile.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Texture.h"
#include "platform/video/VideoPlayer.h"

namespace rs {

namespace fs = std::filesystem;

namespace {

/// The longest piece of outside text quoted in a log line or an error.
constexpr size_t kQuoteLimit = 80;

std::string Quote(std::string_view text) {
  if (text.size() > kQuoteLimit) return "\"" + OneLine(text.substr(0, kQuoteLimit)) + "...\"";
  return "\"" + OneLine(text) + "\"";
}

/// The two-digit number at `at`, or -1 when the two characters are not ASCII digits.
int TwoDigits(std::string_view text, size_t at) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (at + 2 > text.size() || !digit(text[at]) || !digit(text[at + 1])) return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

/// The four-digit year of a two-digit one: the invariant calendar's window that ends in 2049.
int FourDigitYear(int twoDigitYear) {
  constexpr int kTwoDigitYearMax = 2049;
  constexpr int kCentury = kTwoDigitYearMax / 100 * 100;
  return twoDigitYear <= kTwoDigitYearMax % 100 ? kCentury + twoDigitYear
                                                : kCentury - 100 + twoDigitYear;
}

/// "yy.MM.dd" (hour 0) or, with `withHour`, "yy.MM.dd.HH" exactly; nothing when it does not match.
std::optional<DateTime> ParseDateStamp(std::string_view field, bool withHour) {
  const size_t length = withHour ? 11 : 8;
  if (field.size() != length) return {};
  for (size_t dot = 2; dot < length; dot += 3)
    if (field[dot] != '.') return {};
  const int year = TwoDigits(field, 0);
  const int month = TwoDigits(field, 3);
  const int day = TwoDigits(field, 6);
  const int hour = withHour ? TwoDigits(field, 9) : 0;
  if (year < 0 || month < 0 || day < 0 || hour < 0) return {};
  return DateTime::FromParts(FourDigitYear(year), month, day, hour);
}

struct Hsv {
  float h, s, v;
};

Hsv RgbToHsv(Color c) {
  const float max = std::max({c.r, c.g, c.b});
  const float min = std::min({c.r, c.g, c.b});
  const float delta = max - min;
  Hsv hsv{0, 0, max};
  if (max == 0) return hsv;
  hsv.s = delta / max;
  if (delta == 0) return hsv;
  float sextant;
  if (max == c.r)
    sextant = (c.g - c.b) / delta;
  else if (max == c.g)
    sextant = 2 + (c.b - c.r) / delta;
  else
    sextant = 4 + (c.r - c.g) / delta;
  hsv.h = sextant / 6;
  if (hsv.h < 0) hsv.h += 1;
  return hsv;
}

Color HsvToRgb(Hsv hsv) {
  if (hsv.s == 0) return {hsv.v, hsv.v, hsv.v, 1};
  const float scaled = hsv.h * 6;
  const float sector = std::floor(scaled);
  const float f = scaled - sector;
  const float p = hsv.v * (1 - hsv.s);
  const float q = hsv.v * (1 - hsv.s * f);
  const float t = hsv.v * (1 - hsv.s * (1 - f));
  switch (static_cast<int>(sector) % 6) {
    case 0:
      return {hsv.v, t, p, 1};
    case 1:
      return {q, hsv.v, p, 1};
    case 2:
      return {p, hsv.v, t, 1};
    case 3:
      return {p, q, hsv.v, 1};
    case 4:
      return {t, p, hsv.v, 1};
    default:
      return {hsv.v, p, q, 1};
  }
}

/// Why a cache name is refused, or null when it is fine.
const char* CacheNameFault(std::string_view name) {
  if (name.empty()) return "it is empty";
  if (name.front() == '/') return "it starts with \"/\"";
  if (name.find("..") != std::string_view::npos) return "it holds \"..\"";
  if (name.find('\\') != std::string_view::npos) return "it holds a backslash";
  if (name.find('\0') != std::string_view::npos) return "it holds a NUL byte";
  return nullptr;
}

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

/// The cache name in a cache path (what follows the cache folder and "/"); empty for a path
/// elsewhere.
std::string_view CacheNameIn(std::string_view localPath, std::string_view folder) {
  if (folder.empty() || localPath.size() <= folder.size() || !localPath.starts_with(folder) ||
      localPath[folder.size()] != '/')
    return {};
  return localPath.substr(folder.size() + 1);
}

/// Writes a load's result whole: below the cache folder without following a symbolic link
/// there, so that a link planted in the cache cannot send the file elsewhere; at a path of the
/// caller's own choosing as given.
std::string WriteWhole(const std::string& localPath, std::span<const uint8_t> bytes) {
  const std::string folder = DataManager::CacheFolder();
  const std::string_view name = CacheNameIn(localPath, folder);
  return name.empty() ? WholeFile::Write(localPath, bytes)
                      : WholeFile::WriteBelow(folder, std::string(name), bytes);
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

void DataManager::Awake() {
  if (!EngineSingleton<DataManager>::Claim(*this)) return;
  const std::string folder = CacheFolder();
  if (!folder.empty()) WholeFile::RemovePartialFiles(folder);
}

std::string DataManager::GetStringFromLocalText(const std::string& fileName) {
  // A resource is named without its extension; the file may carry ".txt".
  const fs::path folder = fs::path(Application::DataPath()) / "Data";
  std::shared_ptr<TextAsset> asset;
  for (const fs::path& file : {folder / fileName, folder / (fileName + ".txt")}) {
    std::error_code error;
    std::string failure;
    if (fs::is_regular_file(file, error) && (asset = TextAsset::LoadFile(file.string(), failure)))
      break;
  }
  if (!asset) {
    Log::Error(fileName + " : 파일 없음.");
    return {};
  }
  if (asset->Text().empty()) {
    Log::Error(fileName + " : 내용 없음.");
    return {};
  }
  return asset->Text();
}

std::string DataManager::GetFileNameFromUrl(std::string_view url) {
  const size_t slash = url.rfind('/');
  return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

void DataManager::FindAndCreateFolder(const std::string& localPath) {
  if (!IsAllowedLocalPath(localPath)) return;
  const size_t slash = localPath.rfind('/');
  if (slash == std::string::npos || slash == 0) return;
  const std::string cacheFolder = CacheFolder();
  const std::string_view name = CacheNameIn(localPath, cacheFolder);
  if (!name.empty()) {
    const std::string failure =
        WholeFile::CreateFoldersBelow(cacheFolder, fs::path(std::string(name)).parent_path());
    if (!failure.empty()) Log::Error("DataManager: " + OneLine(failure));
    return;
  }
  const fs::path folder = localPath.substr(0, slash);
  std::error_code error;
  if (fs::is_directory(folder, error)) return;
  fs::create_directories(folder, error);
  if (error)
    Log::Error("DataManager: cannot create the folder " + Quote(folder.string()) + ": " +
               error.message());
}

DateTime DataManager::GetDateTime(std::string_view text) {
  // Only the first line matters, so a CR LF pair ends it as a lone LF would.
  std::string_view line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r' && line.size() < text.size() &&
      text[line.size()] == '\n')
    line.remove_suffix(1);
  const std::string_view field = line.substr(0, line.find('\t'));
  const bool threeParts = std::count(field.begin(), field.end(), '.') == 2;
  if (std::optional<DateTime> date = ParseDateStamp(field, !threeParts)) return *date;
  throw FormatError("date stamp " + Quote(field) + " is not a date in the form " +
                    (threeParts ? "yy.MM.dd" : "yy.MM.dd.HH"));
}

std::string DataManager::CacheFolder() { return Application::TemporaryCachePath(); }

std::optional<std::string> DataManager::CachePath(std::string_view name) {
  if (const char* fault = CacheNameFault(name)) {
    Log::Error("DataManager: refused the cache name " + Quote(name) + ": " + fault);
    return std::nullopt;
  }
  const std::string folder = CacheFolder();
  if (folder.empty()) {
    // "/" + name would be a path below the root of the file system.
    Log::Error("DataManager: no cache folder for the cache name " + Quote(name));
    return std::nullopt;
  }
  return folder + "/" + std::string(name);
}

bool DataManager::IsAllowedLocalPath(std::string_view localPath) {
  const std::string folder = CacheFolder();
  if (folder.empty() || localPath.size() <= folder.size() || !localPath.starts_with(folder) ||
      localPath[folder.size()] != '/') {
    // A path elsewhere is the caller's choice; only a NUL byte makes it no path at all.
    if (localPath.find('\0') == std::string_view::npos) return true;
    Log::Error("DataManager: refused the local path " + Quote(localPath) + ": it holds a NUL byte");
    return false;
  }
  const std::string_view name = localPath.substr(folder.size() + 1);
  if (const char* fault = CacheNameFault(name)) {
    Log::Error("DataManager: refused the cache path " + Quote(localPath) + ": its name " + fault);
    return false;
  }
  return true;
}

bool DataManager::WriteCacheText(const std::string& localPath, std::string_view text) {
  if (!IsAllowedLocalPath(localPath)) return false;
  const std::string failure =
      WriteWhole(localPath, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (failure.empty()) return true;
  Log::Error("DataManager: " + OneLine(failure));
  return false;
}

bool DataManager::CheckPngFile(std::span<const uint8_t> data) {
  static constexpr uint8_t kPng[] = {137, 80, 78, 71, 13, 10, 26, 10};
  static constexpr uint8_t kJfif[] = {255, 216, 255, 224, 0, 16, 74, 70, 73, 70};
  const auto startsWith = [&](std::span<const uint8_t> signature) {
    return data.size() >= signature.size() &&
           std::equal(signature.begin(), signature.end(), data.begin());
  };
  if (startsWith(kPng) || startsWith(kJfif)) return true;
  Log::Info("Texture cannot be loaded");
  return false;
}

Color DataManager::ConvertColorValueInHalf(Color color) {
  Hsv hsv = RgbToHsv(color);
  hsv.v *= 0.5f;
  return HsvToRgb(hsv);
}

Color DataManager::ReduceColorValueByRatio(Color color, float ratio) {
  Hsv hsv = RgbToHsv(color);
  hsv.v *= 1 - ratio;
  return HsvToRgb(hsv);
}

std::string_view DataManager::TrimWhiteSpace(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

bool DataManager::EqualsIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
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

DataManager* DataManager::Host(std::string_view what) {
  DataManager* host = Instance();
  if (!host) Log::Error("DataManager: no DataManager in the scene to run " + std::string(what));
  return host;
}

}  // namespace rs
