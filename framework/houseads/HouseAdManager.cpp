#include "framework/houseads/HouseAdManager.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <system_error>

#include "framework/houseads/HouseAdRotation.h"
#include "framework/services/DataManager.h"
#include "framework/services/DeviceManager.h"
#include "framework/services/EngineSingleton.h"
#include "framework/services/PlayerPrefsManager.h"
#include "framework/services/PublishManager.h"
#include "framework/services/RetryBackoff.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineExtension.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/OneLine.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/net/WebAddress.h"
#include "platform/routines/Waits.h"
#include "platform/storage/WholeFile.h"
#include "platform/video/VideoPlayer.h"

namespace rs {

namespace {

/// The same seed in every engine, so that a run's retry pauses repeat exactly.
constexpr std::minstd_rand::result_type kRetryJitterSeed = 20'270'104;

}  // namespace

/// A promotion video the manager handed to a player: where it is fetched from, and the pauses
/// between fetches of a copy that does not decode.
struct HouseAdManager::VideoSource {
  std::string webUrl;
  RetryBackoff backoff;
  /// A broken copy was removed and a new one is on its way: further reports wait for it.
  bool replacing = false;
};

/// One engine's catalogue.
struct HouseAdManager::State : EngineExtension {
  std::string nativeVideoFolderUrl;
  bool haveToShowNativeBoost = false;
  bool haveToShowNativeNormal = false;
  std::vector<HouseAdNativeData> nativeBoostDatas;
  std::vector<HouseAdNativeData> nativeNormalDatas;
  bool loadedNativeData = false;
  DateTime nativeUpdateDate;
  MulticastAction<> loadNativeDataEndAction;
  /// The videos loaded, by cache path.
  std::map<std::string, VideoSource, std::less<>> videoSources;
  std::minstd_rand retryJitter{kRetryJitterSeed};

  /// A number in [0, 1] for a retry pause's jitter.
  float Jitter() {
    const auto drawn = retryJitter() - std::minstd_rand::min();
    return static_cast<float>(drawn) /
           static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
  }
};

namespace {

const std::string kNoText;
const std::vector<HouseAdNativeData> kNoEntries;

bool IsInstalled(const std::string& packageName) {
  return DeviceManager::IsPackageInstalled(packageName);
}

/// Seconds of real time between two tests of the network while it is unreachable.
constexpr float kReachabilityPollSeconds = 1.0f;
/// Real seconds a catalogue text may take to arrive before the cached copy is shown meanwhile.
constexpr float kCachedCopyAfterSeconds = 3.0f;

bool Reachable() {
  return Application::InternetReachability() != NetworkReachability::NotReachable;
}

/// The cache path of a catalogue file or video, or empty when the name would lead out of the
/// cache folder (DataManager logs why).
std::string CachePathOf(std::string_view name) {
  return DataManager::CachePath(name).value_or(std::string());
}

/// A "file:folder/name" URL, which WebRequest reads below the packaged assets folder.
bool IsRelativeFileUrl(std::string_view url) {
  constexpr std::string_view kFileScheme = "file:";
  return url.starts_with(kFileScheme) && !url.substr(kFileScheme.size()).starts_with('/');
}

/// The longest piece of catalogue text quoted in a log line.
constexpr size_t kQuoteLimit = 80;

std::string Quote(std::string_view text) {
  if (text.size() > kQuoteLimit) return "\"" + OneLine(text.substr(0, kQuoteLimit)) + "...\"";
  return "\"" + OneLine(text) + "\"";
}

/// Appends the cached file's whole text; false when there is no such file.
bool ReadCachedText(const std::string& path, std::string& text) {
  std::optional<std::string> read = WholeFile::ReadText(path);
  if (!read) return false;
  text += *read;
  return true;
}

}  // namespace

HouseAdManager::State* HouseAdManager::Find() {
  Engine* engine = Engine::Current();
  return engine ? engine->FindExtension<State>() : nullptr;
}

HouseAdManager::State& HouseAdManager::Shared() {
  Engine* engine = Engine::CurrentFor("HouseAdManager");
  if (!engine) throw std::logic_error("HouseAdManager: no engine is running");
  return engine->Extension<State>();
}

void HouseAdManager::Reflect(FieldList<HouseAdManager>& f) {
  f.Field("nativeVersionTextFile", &HouseAdManager::nativeVersionTextFile);
  f.Field("nativeDataTextFile", &HouseAdManager::nativeDataTextFile);
  f.Field("defaultShowNum", &HouseAdManager::defaultShowNum);
  f.Field("clickedShowNum", &HouseAdManager::clickedShowNum);
}

HouseAdManager* HouseAdManager::Instance() { return EngineSingleton<HouseAdManager>::Get(); }

const std::string& HouseAdManager::NativeVideoFolderUrl() {
  const State* s = Find();
  return s ? s->nativeVideoFolderUrl : kNoText;
}
bool HouseAdManager::HaveToShowNativeBoost() {
  const State* s = Find();
  return s && s->haveToShowNativeBoost;
}
bool HouseAdManager::HaveToShowNativeNormal() {
  const State* s = Find();
  return s && s->haveToShowNativeNormal;
}
const std::vector<HouseAdNativeData>& HouseAdManager::NativeBoostDatas() {
  const State* s = Find();
  return s ? s->nativeBoostDatas : kNoEntries;
}
const std::vector<HouseAdNativeData>& HouseAdManager::NativeNormalDatas() {
  const State* s = Find();
  return s ? s->nativeNormalDatas : kNoEntries;
}
bool HouseAdManager::LoadedNativeData() {
  const State* s = Find();
  return s && s->loadedNativeData;
}
DateTime HouseAdManager::NativeUpdateDate() {
  const State* s = Find();
  return s ? s->nativeUpdateDate : DateTime();
}
MulticastAction<>& HouseAdManager::LoadNativeDataEndAction() {
  return Shared().loadNativeDataEndAction;
}

void HouseAdManager::Awake() {
  if (!EngineSingleton<HouseAdManager>::Claim(*this)) return;
  State& s = Shared();
  s.nativeBoostDatas.clear();
  s.nativeNormalDatas.clear();
  // A replacement cut off with the last manager must not hold its file for good.
  s.videoSources.clear();
}

bool HouseAdManager::LoadNativeDatas(std::string_view text) {
  State& s = Shared();
  const HouseAdCatalogue::Result result =
      HouseAdCatalogue::Parse(text, PublishManager::AndroidStorePrefix, IsInstalled,
                              s.nativeBoostDatas, s.nativeNormalDatas);
  if (result.videoFolderRead) s.nativeVideoFolderUrl = result.videoFolderUrl;
  if (result.boostRead) s.haveToShowNativeBoost = result.haveToShowBoost;
  if (result.normalRead) s.haveToShowNativeNormal = result.haveToShowNormal;
  if (!result.ok) {
    Log::Warning("HouseAdManager: the catalogue does not parse at " + result.error);
    return false;
  }
  if (Trace::Enabled())
    Trace::Emit("houseads_loaded",
                {{"boost", s.nativeBoostDatas.size()}, {"normal", s.nativeNormalDatas.size()}});
  return true;
}

int HouseAdManager::LoadNativeData(VideoPlayer* video, std::string& storeLink,
                                   std::string& gameName, std::string& contents, bool& haveToLoad) {
  State* s = Find();
  HouseAdManager* self = Instance();
  if (!s || !self) return 0;
  if (s->haveToShowNativeBoost && s->nativeBoostDatas.empty()) return 0;
  if (s->haveToShowNativeNormal && s->nativeNormalDatas.empty()) return 0;
  const std::vector<HouseAdNativeData>& list =
      s->haveToShowNativeBoost ? s->nativeBoostDatas : s->nativeNormalDatas;
  // Nothing to choose from: shown only when neither flag holds, which panels do not do.
  if (list.empty()) return 0;
  const HouseAdRotationChoice choice =
      ChooseHouseAdEntry(list,
                         {PlayerPrefsManager::NativeIndex(), PlayerPrefsManager::NativeShowNum(),
                          PlayerPrefsManager::NativeClicked()},
                         self->defaultShowNum, self->clickedShowNum);
  const int i = choice.index;
  if (choice.store) {
    PlayerPrefsManager::SetNativeShowNum(choice.store->showNum);
    PlayerPrefsManager::SetNativeClicked(choice.store->clicked);
    PlayerPrefsManager::SetNativeIndex(choice.store->index);
    haveToLoad = true;
  }
  if (!haveToLoad) return i;

  const HouseAdNativeData& entry = list[i];
  if (video) self->LoadVideo(entry, *video);
  storeLink = entry.androidStoreLink;
  gameName = entry.gameName;
  contents = entry.contents;
  haveToLoad = false;
  return i;
}

std::string HouseAdManager::CatalogueUrl(std::string_view fileName) {
  return PublishManager::Domain() + "/" + PublishManager::ControllerFolder() + "/" +
         std::string(fileName);
}

std::string HouseAdManager::VideoCachePath(std::string_view name) { return CachePathOf(name); }

void HouseAdManager::Start() {
  if (Instance() != this) return;
  if (!Reachable()) {
    const std::string path = CachePathOf(nativeDataTextFile);
    std::string text;
    if (!path.empty() && ReadCachedText(path, text) && LoadNativeDatas(text))
      Shared().loadedNativeData = true;
  }
  StartCoroutine(LoadNativeDataRoutine());
}

bool HouseAdManager::ShowCachedCopy(std::string_view why) {
  State& s = Shared();
  if (s.loadedNativeData) return false;
  const std::string path = CachePathOf(nativeDataTextFile);
  std::string text;
  if (path.empty() || !ReadCachedText(path, text)) return false;
  Log::Info("HouseAdManager: " + std::string(why) + "; the cached catalogue is shown meanwhile");
  if (!LoadNativeDatas(text)) return false;
  s.loadedNativeData = true;
  s.loadNativeDataEndAction.Invoke();
  return true;
}

bool HouseAdManager::Downloading(RoutineHandle download) const {
  return GetEngine().Routines().IsRunning(download);
}

Routine HouseAdManager::LoadNativeDataRoutine() {
  while (!Reachable()) co_yield WaitForSecondsRealtime(kReachabilityPollSeconds);
  State& s = Shared();
  const std::string path = CachePathOf(nativeDataTextFile);
  const std::string versionUrl = CatalogueUrl(nativeVersionTextFile);
  const std::string dataUrl = CatalogueUrl(nativeDataTextFile);
  auto buffer = std::make_shared<std::string>();
  // Pauses before both files are fetched again after a version or catalogue that is no use.
  RetryBackoff retry("the catalogue of the house ads");
  bool cachedTried = false;  // once per run: a cached copy that does not parse is not read again
  bool cachedShown = false;  // by this routine, and announced
  for (;;) {
    // A download that fails is retried by DataManager; while it has not arrived, the panels get
    // the cached copy after a while instead of a loading view for good.
    buffer->clear();
    RoutineHandle download = StartCoroutine(DataManager::LoadWebTextRoutine(buffer, versionUrl));
    for (const double since = Time().UnscaledTime(); buffer->empty() && Downloading(download);
         co_yield nullptr)
      if (!cachedTried && Time().UnscaledTime() - since >= kCachedCopyAfterSeconds) {
        cachedTried = true;
        cachedShown = ShowCachedCopy("the catalogue version has not arrived yet");
      }

    std::string fault;
    std::optional<DateTime> date;
    try {
      if (buffer->empty())
        fault = "the version file " + Quote(versionUrl) + " is empty";
      else
        date = DataManager::GetDateTime(*buffer);
    } catch (const FormatError& e) {
      fault = "the version file " + Quote(versionUrl) + " does not start with a date: " + e.what();
    }
    if (date) {
      s.nativeUpdateDate = *date;
      buffer->clear();
      if (PlayerPrefsManager::LastUpdateHouseAdNative() >= s.nativeUpdateDate && !path.empty() &&
          ReadCachedText(path, *buffer)) {
        // The cached copy is current: no download, and the copy is not rewritten.
        retry.Succeeded();
        if (cachedShown) co_return;  // shown and announced already
        break;
      }
      buffer->clear();
      download = StartCoroutine(DataManager::LoadWebTextRoutine(buffer, dataUrl));
      for (const double since = Time().UnscaledTime(); buffer->empty() && Downloading(download);
           co_yield nullptr)
        if (!cachedTried && Time().UnscaledTime() - since >= kCachedCopyAfterSeconds) {
          cachedTried = true;
          cachedShown = ShowCachedCopy("the catalogue has not arrived yet");
        }
      if (!buffer->empty()) {
        retry.Succeeded();
        // The date is stored once the new copy is cached: a download cut short (the app quit
        // meanwhile) leaves the older date, so the next start fetches again instead of taking
        // an older copy for the current one.
        if (!path.empty() && DataManager::WriteCacheText(path, *buffer))
          PlayerPrefsManager::UpdateLastHouseAdNativeDate(s.nativeUpdateDate);
        break;
      }
      fault = "the catalogue " + Quote(dataUrl) + " is empty";
    }
    // Nothing to parse: the cached copy stays in use and both files are fetched again later.
    if (!cachedTried) {
      cachedTried = true;
      cachedShown = ShowCachedCopy(fault);
    }
    const float pause = retry.Failed("HouseAdManager: " + fault, s.Jitter());
    co_yield WaitForSecondsRealtime(pause);
  }
  if (!LoadNativeDatas(*buffer)) co_return;
  s.loadedNativeData = true;
  s.loadNativeDataEndAction.Invoke();
}

std::string HouseAdManager::VideoAddress(const HouseAdNativeData& entry) const {
  const std::string& name = entry.videoFileName;
  if (name.find("http") != std::string::npos) {
    if (IsWebAddress(name)) return name;
    Log::Error("HouseAdManager: the video " + Quote(name) + " of " + Quote(entry.gameName) +
               " holds \"http\" but is not an http:// or https:// address; it is not loaded");
    return {};
  }
  const std::string& folder = NativeVideoFolderUrl();
  // A catalogue read from the packaged assets may keep its videos there too; ResolveUrl keeps a
  // relative file URL inside the assets folder.
  if (IsWebAddress(folder) ||
      (IsRelativeFileUrl(folder) && IsRelativeFileUrl(CatalogueUrl(nativeDataTextFile))))
    return folder + "/" + name;
  Log::Error("HouseAdManager: the video folder " + Quote(folder) +
             " is not an http:// or https:// address; the video " + Quote(name) + " of " +
             Quote(entry.gameName) + " is not loaded");
  return {};
}

void HouseAdManager::LoadVideo(const HouseAdNativeData& entry, VideoPlayer& video) {
  const std::string webUrl = VideoAddress(entry);
  if (webUrl.empty()) return;
  const bool fullAddress = entry.videoFileName.find("http") != std::string::npos;
  const std::string cacheName =
      fullAddress ? DataManager::GetFileNameFromUrl(entry.videoFileName) : entry.videoFileName;
  const std::string localPath = VideoCachePath(cacheName);
  if (localPath.empty()) return;
  State& s = Shared();
  auto known = s.videoSources.find(localPath);
  if (known == s.videoSources.end())
    s.videoSources.emplace(localPath,
                           VideoSource{webUrl, RetryBackoff("the video " + Quote(webUrl)), false});
  else
    known->second.webUrl = webUrl;
  StartCoroutine(
      DataManager::LoadCachedWebVideoRoutine(localPath, webUrl, Handle<VideoPlayer>(&video), {}));
}

void HouseAdManager::ReplaceBrokenVideo(VideoPlayer& video) {
  State* s = Find();
  HouseAdManager* self = Instance();
  if (!s || !self || !video.HasFailed()) return;
  const auto known = s->videoSources.find(video.Url());
  if (known == s->videoSources.end() || known->second.replacing) return;
  VideoSource& source = known->second;
  source.replacing = true;
  std::error_code error;
  std::filesystem::remove(known->first, error);
  const float pause = source.backoff.Failed(
      "HouseAdManager: the cached copy " + Quote(DataManager::GetFileNameFromUrl(known->first)) +
          " does not play; it is removed",
      s->Jitter());
  self->StartCoroutine(
      self->FetchVideoAgainRoutine(known->first, pause, Handle<VideoPlayer>(&video)));
}

void HouseAdManager::VideoPrepared(const VideoPlayer& video) {
  State* s = Find();
  if (!s) return;
  const auto known = s->videoSources.find(video.Url());
  if (known != s->videoSources.end() && !known->second.replacing) known->second.backoff.Succeeded();
}

Routine HouseAdManager::FetchVideoAgainRoutine(std::string localPath, float pauseSeconds,
                                               Handle<VideoPlayer> video) {
  co_yield WaitForSecondsRealtime(pauseSeconds);
  State& s = Shared();
  const auto known = s.videoSources.find(localPath);
  if (known == s.videoSources.end()) co_return;
  // Through DataManager's own loads, so a failing server gets its pauses and a copy already
  // being fetched is waited for; the player is pointed at the new copy, which it tries afresh.
  const std::string webUrl = known->second.webUrl;
  StartCoroutine(DataManager::LoadCachedWebVideoRoutine(localPath, webUrl, video, [localPath] {
    if (State* state = Find()) {
      const auto source = state->videoSources.find(localPath);
      if (source != state->videoSources.end()) source->second.replacing = false;
    }
  }));
}

}  // namespace rs
