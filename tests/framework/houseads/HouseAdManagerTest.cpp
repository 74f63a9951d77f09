/*
 * Runs HouseAdManager against a loopback server and a temporary cache folder, stepping engine
 * frames until a condition holds. The manager fetches a version text, compares its date with the
 * stored one, and either reads the cached catalogue or downloads a new one, caches it and stores
 * its date; the parsed entries land in lists read through static methods, and listeners are told.
 * The tests break one link of that chain at a time and check lists, cache file, stored date,
 * request counts, log lines and trace events. Tests with several cases replace the engine to start
 * each with fresh lists and listeners, while the fixture's own counters and vectors carry over and
 * are reset by hand.
 */
#include "framework/houseads/HouseAdManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "framework/services/DataManager.h"
#include "framework/services/PlayerPrefsManager.h"
#include "framework/services/PublishManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/device/PhoneBridge.h"
#include "platform/net/WebRequest.h"
#include "platform/video/VideoPlayer.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TempDir.h"

namespace rs {
namespace {

namespace fs = std::filesystem;
using Failure = test::HttpTestServer::Failure;

// Both paths are built from the controllerFolder and file names that Begin sets, so a change there
// has to be made here too.
const std::string kVersionPath = "/ctl/NativeVersion.txt";
const std::string kDataPath = "/ctl/NativeData.txt";

// The link and both iOS columns are empty, so the store link is the one the parser completes. For
// "b" the video is b.mp4, the game name "b game" and the contents "b text".
std::string Entry(const std::string& name) {
  return "x\t" + name + "\t\t\t\t" + name + ".mp4\t" + name + " game\t" + name + " text\n";
}

// The normal section has no closing line; the end of the text ends it, so a test can append a
// further line to that section.
std::string Catalogue(const std::vector<std::string>& boost,
                      const std::vector<std::string>& normal) {
  std::string text = "26.12.30\tvideos\nheader\n";
  for (const auto& name : boost) text += Entry(name);
  text += "end\t\n";
  for (const auto& name : normal) text += Entry(name);
  return text;
}

// A missing file reads as an empty string, so comparing with a non-empty catalogue also proves
// that the file exists. Binary mode keeps the comparison byte for byte.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

/// A manager downloading its catalogue from a loopback server into a fresh cache folder, with
/// publishing settings released 1 January 2026 at 09:00 and a memory-only preference store.
class HouseAdManagerTest : public testing::Test {
 protected:
  HouseAdManagerTest() {
    Application::SetTemporaryCachePath(cache.Path().string());
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    PhoneBridge::SetInstalledPackages({});
    WebRequest::SetTimeout(1);
    Trace::SetSink(
        [this](const std::string& line) { events.push_back(nlohmann::json::parse(line)); });
    server.Serve(kVersionPath, "26.12.30.10\tignored\n", "text/plain");
    server.Serve(kDataPath, Catalogue({"a"}, {"b", "c"}), "text/plain");
  }
  // Both sinks hold this fixture, and events, warnings and errors are destroyed before the engine.
  // Detaching the sinks first keeps a line written during the engine's teardown from reaching a
  // destroyed vector.
  ~HouseAdManagerTest() override {
    Log::RemoveSink(logSink);
    Trace::SetSink(nullptr);
    WebRequest::SetTimeout(WebRequest::kDefaultTimeoutSeconds);
  }

  /// Adds the publishing settings, the data manager and the catalogue's manager; Start runs at
  /// the first frame.
  void Begin() {
    WebRequest::SetTimeout(1);  // each engine has its own
    // The object is built detached and enters the scene once its fields are set, so the components
    // start with these settings.
    auto object = engine->CreateDetached("Managers");
    auto& publish = object->AddComponent<PublishManager>();
    publish.releaseYear = 2026;
    publish.releaseMonth = 1;
    publish.releaseDay = 1;
    publish.releaseHour = 9;
    publish.domain = server.Url("");
    publish.controllerFolder = "ctl";
    object->AddComponent<DataManager>();
    auto& manager = object->AddComponent<HouseAdManager>();
    manager.nativeVersionTextFile = "NativeVersion.txt";
    manager.nativeDataTextFile = "NativeData.txt";
    engine->AddToScene(std::move(object));
    // Added before the first Step, when the manager starts, so no announcement can be missed.
    HouseAdManager::LoadNativeDataEndAction().Add([this] { ++announced; });
  }
  /// Steps frames (a millisecond apart in real time, for the server) until `done` or about ten
  /// seconds have passed.
  template <class F>
  bool StepUntil(F done, int maxFrames = 10000) {
    // The condition is tested before each step, so one that already holds costs no frame. A
    // condition that is always false turns this into a plain wait: 50 frames are one second of
    // game time. Ten thousand frames are 200 seconds of game time, enough for timeouts and growing
    // pauses.
    for (int i = 0; i < maxFrames && !done(); ++i) {
      engine->Step(0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  bool Loaded() {
    return StepUntil([] { return HouseAdManager::LoadedNativeData(); });
  }
  int Count(const std::string& ev) const {
    int n = 0;
    for (auto& e : events) n += e["ev"] == ev;
    return n;
  }
  fs::path CacheFile() const { return cache.Path() / "NativeData.txt"; }

  test::HttpTestServer server;  // before the engine: it outlives the engine's connections
  test::TempDir cache;
  // Declared after the server and the cache folder, so it is destroyed before both.
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::vector<nlohmann::json> events;
  int announced = 0;
  std::vector<std::string> warnings;
  std::vector<std::string> errors;
  // Declared last so that the vectors it fills exist before the first log line can arrive.
  const int logSink = Log::AddSink([this](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) warnings.emplace_back(text);
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
};

TEST_F(HouseAdManagerTest, ANewerVersionDownloadsTheCatalogueAndCachesIt) {
  Begin();
  ASSERT_TRUE(Loaded());
  EXPECT_EQ(ReadFile(CacheFile()), Catalogue({"a"}, {"b", "c"}));
  EXPECT_EQ(HouseAdManager::NativeUpdateDate(), DateTime(2026, 12, 30, 10));
  EXPECT_EQ(PlayerPrefsManager::LastUpdateHouseAdNative(), DateTime(2026, 12, 30, 10));
  EXPECT_EQ(HouseAdManager::NativeBoostDatas().size(), 1u);
  EXPECT_EQ(HouseAdManager::NativeNormalDatas().size(), 2u);
  EXPECT_EQ(HouseAdManager::NativeVideoFolderUrl(), "videos");
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(server.Requests(kVersionPath), 1);
  EXPECT_EQ(server.Requests(kDataPath), 1);
  ASSERT_EQ(Count("houseads_loaded"), 1);
  for (auto& e : events)
    if (e["ev"] == "houseads_loaded") {
      EXPECT_EQ(e["boost"], 1);
      EXPECT_EQ(e["normal"], 2);
      EXPECT_EQ(e.size(), 5u);  // frame, t, ev, boost, normal
    }
}

TEST_F(HouseAdManagerTest, ACurrentVersionWithACachedCopyReadsTheCopyAndDownloadsNothing) {
  const std::string cached = Catalogue({}, {"cached"});
  WriteFile(CacheFile(), cached);
  // One stored date equals the served version and the other is later; neither counts as out of
  // date.
  for (const DateTime stored : {DateTime(2026, 12, 30, 10), DateTime(2027, 1, 1)}) {
    engine = std::make_unique<Engine>();
    // The date is stored before the manager's first frame, when it is compared with the served
    // version.
    PlayerPrefsManager::UpdateLastHouseAdNativeDate(stored);
    announced = 0;
    Begin();
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(server.Requests(kDataPath), 0);
    ASSERT_EQ(HouseAdManager::NativeNormalDatas().size(), 1u);
    EXPECT_EQ(HouseAdManager::NativeNormalDatas()[0].gameName, "cached game");
    EXPECT_EQ(ReadFile(CacheFile()), cached);  // not rewritten
    EXPECT_EQ(PlayerPrefsManager::LastUpdateHouseAdNative(), stored);
    EXPECT_EQ(announced, 1);
  }
}

TEST_F(HouseAdManagerTest, ADeletedCacheDownloadsAgainAndStoresTheDateAgain) {
  // The stored date matches the served version, so the missing cache file is the sole reason to
  // download.
  PlayerPrefsManager::UpdateLastHouseAdNativeDate(DateTime(2026, 12, 30, 10));
  Begin();
  ASSERT_TRUE(Loaded());
  EXPECT_EQ(server.Requests(kDataPath), 1);
  EXPECT_EQ(ReadFile(CacheFile()), Catalogue({"a"}, {"b", "c"}));
}

struct FailureCase {
  const char* name;
  std::string path;
  Failure failure;
};

TEST_F(HouseAdManagerTest, FailingDownloadsAreRetriedAndNoHalfCatalogueIsParsed) {
  const std::vector<FailureCase> cases = {
      {"500", kVersionPath, Failure::Status500},
      {"reset", kDataPath, Failure::Reset},
      {"truncated", kDataPath, Failure::Truncate},
      {"stalled", kDataPath, Failure::StallAfterHeaders},
      {"silent", kVersionPath, Failure::StallSilent},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine = std::make_unique<Engine>();
    // Without a cached copy the manager has nothing to fall back on, so loading can succeed
    // through a complete download alone.
    fs::remove_all(cache.Path() / "NativeData.txt");
    events.clear();
    // The server's counters run on across the cases, so requests are measured as a difference.
    const int before = server.Requests(c.path);
    // Two requests fail and the next is answered properly, which gives the three requests expected
    // below. The two stalling kinds end through the one-second timeout set in Begin.
    server.Fail(c.path, c.failure, 2);
    Begin();
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(server.Requests(c.path) - before, 3);
    EXPECT_EQ(Count("houseads_loaded"), 1);  // only the whole text was parsed
    EXPECT_EQ(HouseAdManager::NativeNormalDatas().size(), 2u);
    EXPECT_EQ(ReadFile(CacheFile()), Catalogue({"a"}, {"b", "c"}));
  }
}

TEST_F(HouseAdManagerTest, ACatalogueThatBreaksAtALineIsNotAnnouncedAndKeepsTheCacheAndDate) {
  const std::string bad = Catalogue({"a"}, {"b"}) + "broken line\n";
  server.Serve(kDataPath, bad, "text/plain");
  Begin();
  // Loaded would never become true here, so the test waits for the warning instead.
  ASSERT_TRUE(StepUntil([&] { return !warnings.empty(); }));
  // Ten further frames give a second warning or a late announcement the chance to show up.
  StepUntil([] { return false; }, 10);
  EXPECT_FALSE(HouseAdManager::LoadedNativeData());
  EXPECT_EQ(announced, 0);
  EXPECT_EQ(Count("houseads_loaded"), 0);
  EXPECT_TRUE(HouseAdManager::HaveToShowNativeBoost());    // its section was read whole
  EXPECT_FALSE(HouseAdManager::HaveToShowNativeNormal());  // the section that broke
  EXPECT_EQ(HouseAdManager::NativeNormalDatas().size(), 1u);
  EXPECT_EQ(ReadFile(CacheFile()), bad);  // the same copy is used until the version moves on
  // The stored date follows the cached file and not the outcome of the parse, so this broken
  // version is not downloaded again.
  EXPECT_EQ(PlayerPrefsManager::LastUpdateHouseAdNative(), DateTime(2026, 12, 30, 10));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "HouseAdManager: the catalogue does not parse at line 6: no tab");
}

TEST_F(HouseAdManagerTest, OfflineTheCachedCopyIsParsedAtOnceAndTheRoutineWaitsForTheNetwork) {
  WriteFile(CacheFile(), Catalogue({}, {"cached"}));
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  Begin();
  engine->Step(0.02f);
  EXPECT_TRUE(HouseAdManager::LoadedNativeData());
  EXPECT_EQ(HouseAdManager::NativeNormalDatas().size(), 1u);
  EXPECT_EQ(announced, 0);  // parsing the cache at start announces nothing
  // A hundred frames, two seconds of game time, pass without one request while the network is
  // away.
  StepUntil([] { return false; }, 100);
  EXPECT_EQ(server.Requests(kVersionPath), 0);
  Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_TRUE(StepUntil([&] { return announced == 1; }));
  // The lists hold both parses, the cached one first.
  ASSERT_EQ(HouseAdManager::NativeNormalDatas().size(), 3u);
  EXPECT_EQ(HouseAdManager::NativeNormalDatas()[0].gameName, "cached game");
  EXPECT_EQ(HouseAdManager::NativeNormalDatas()[1].gameName, "b game");
}

TEST_F(HouseAdManagerTest, InstalledAppsAreMarkedAndASecondManagerLeavesTheListsAlone) {
  PhoneBridge::SetInstalledPackages({"com.kestrivane.a", "com.kestrivane.c"});
  Begin();
  ASSERT_TRUE(Loaded());
  EXPECT_TRUE(HouseAdManager::NativeBoostDatas()[0].installed);
  // The single boost entry is installed, so that section has nothing to show. The normal section
  // has b free and c installed, and one free app is enough.
  EXPECT_FALSE(HouseAdManager::HaveToShowNativeBoost());
  EXPECT_FALSE(HouseAdManager::NativeNormalDatas()[0].installed);
  EXPECT_TRUE(HouseAdManager::NativeNormalDatas()[1].installed);
  EXPECT_TRUE(HouseAdManager::HaveToShowNativeNormal());
  auto& second = engine->CreateObject("Second");
  second.AddComponent<HouseAdManager>();
  // The second manager switches its own object off; the lists belong to the first and still hold
  // two entries.
  EXPECT_FALSE(second.ActiveSelf());
  EXPECT_EQ(HouseAdManager::NativeNormalDatas().size(), 2u);
  PhoneBridge::SetInstalledPackages({});
}

TEST_F(HouseAdManagerTest, AVideoNameNeverLeavesTheCacheFolder) {
  Begin();
  // Names that climb, start at the root, are empty or contain a backslash give an empty path. The
  // one with a folder in front still ends a level above the cache: it goes down once and up twice.
  // A plain subfolder, as in the last check, is allowed.
  for (const char* name : {"../escape.mp4", "/etc/passwd", "a/../../b.mp4", "", "..", "a\\\\b.mp4"})
    EXPECT_EQ(HouseAdManager::VideoCachePath(name), "") << name;
  EXPECT_EQ(HouseAdManager::VideoCachePath("clips/a.mp4"), (cache.Path() / "clips/a.mp4").string());
}

/// Counts the times any file in a folder is opened, through inotify.
class OpenCounter {
 public:
  // Non-blocking, so that Take can empty the queue and return instead of waiting for the next
  // event. Reads are watched as well as opens, so one use of a file can give several events; the
  // tests compare the count with zero and never with an exact number.
  explicit OpenCounter(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK)) {
    if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS);
  }
  ~OpenCounter() {
    if (fd_ >= 0) close(fd_);
  }
  // The object owns the descriptor; a copy would close it a second time.
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;
  bool Watching() const { return fd_ >= 0; }
  /// Events since the last call.
  int Take() {
    int events = 0;
    // The kernel writes inotify_event records into this buffer, and the cast below needs their
    // alignment.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        ++events;
        // Records vary in length: a fixed header, then len bytes of padded file name. Stepping by
        // the header alone would land inside the name.
        at += sizeof(inotify_event) + event->len;
      }
    return events;
  }

 private:
  int fd_;
};

std::string VideoEntry(const std::string& name, const std::string& video) {
  return "x\t" + name + "\t\t\t\t" + video + "\t" + name + " game\t" + name + " text\n";
}

TEST_F(HouseAdManagerTest, AddressesFromTheCatalogueNeverReadAFileOutsideTheAssetsAndCache) {
  // The folder lies beside the cache and its path begins with the whole cache path, so a check
  // that merely compared leading characters would take it for part of the cache.
  const fs::path outside = cache.Path().string() + "-outside";
  fs::create_directories(outside);
  const std::string canary = (outside / "canary.mp4").string();
  // The canary is a real, playable video, so an address that got through would open it and be
  // counted.
  fs::copy_file(std::string(RS_SOURCE_DIR) + "/assets/houseads/videos/skyhopper.mp4", canary,
                fs::copy_options::overwrite_existing);
  // Going up from the root stays at the root, so a long climb followed by an absolute path reaches
  // the same file from any folder no deeper than the climb.
  const std::string climb = "../../../../../../../../../..";
  const std::string sibling = "../" + outside.filename().string() + "/canary.mp4";
  server.Serve("/v/ok.mp4", ReadFile(canary), "video/mp4");
  // Each hostile video column, and the one good address the check must let through.
  const std::vector<std::string> hostile = {"file://" + canary + "?http",
                                            "FILE://" + canary + "?http",
                                            "file:" + canary + "?http",
                                            "file:" + climb + canary + "?http",
                                            "file:houseads/videos/skyhopper.mp4?http",
                                            "httpcanary.mp4",
                                            "http/../" + sibling,
                                            sibling,
                                            canary,
                                            climb + canary};
  // Several of the addresses above contain "http" without beginning with a web scheme, so looking
  // for that text alone would not stop them. This one is a real web address and must load.
  const std::string good = server.Url("/v/ok.mp4");
  // And hostile folders for a plain name, read from this (downloaded) catalogue.
  const std::vector<std::string> folders = {"file://" + outside.string(),
                                            "file:" + climb + outside.string(),
                                            "file:houseads/videos", outside.string(), "videos"};

  // Created after the canary is copied and served, so that the test's own file access is not
  // counted.
  OpenCounter opens(outside);
  ASSERT_TRUE(opens.Watching());
  // A deliberate read proves that the watch works; without it, a final count of zero could also
  // mean a blind counter. Take then empties the queue for the real measurement.
  ReadFile(canary);
  ASSERT_GT(opens.Take(), 0) << "the counter sees a read";

  int outsideOpens = 0;
  size_t refused = 0;
  auto& videoObject = engine->CreateObject("Video");
  VideoPlayer& video = videoObject.AddComponent<VideoPlayer>();
  auto loadEach = [&](size_t count) {
    for (size_t i = 0; i < count; ++i) {
      // Choosing the index by hand makes LoadNativeData take entry i, and the 30 frames after it
      // let a download or a player start and reach the file.
      PlayerPrefsManager::SetNativeIndex(static_cast<int>(i));
      std::string storeLink, gameName, contents;
      bool haveToLoad = true;
      HouseAdManager::LoadNativeData(&video, storeLink, gameName, contents, haveToLoad);
      StepUntil([] { return false; }, 30);
    }
  };

  // The boost section closes at once, so the entries are all normal ones and their index is their
  // place in the list: 0 to 9 for the refused addresses, 10 for the good one.
  std::string text = "26.12.30\t" + server.Url("/v") + "\nheader\nend\t\n";
  for (size_t i = 0; i < hostile.size(); ++i)
    text += VideoEntry("h" + std::to_string(i), hostile[i]);
  text += VideoEntry("good", good);
  server.Serve(kDataPath, text, "text/plain");
  Begin();
  ASSERT_TRUE(Loaded());
  loadEach(hostile.size() + 1);
  outsideOpens += opens.Take();
  refused += errors.size();
  EXPECT_EQ(errors.size(), hostile.size());
  // An entry is refused at one of two gates: its address is not a web address, or the name to
  // cache it under would leave the cache folder.
  for (const std::string& error : errors)
    EXPECT_TRUE(error.find("is not an http:// or https:// address") != std::string::npos ||
                error.find("refused the cache name") != std::string::npos)
        << error;
  ASSERT_TRUE(StepUntil([&] { return fs::exists(cache.Path() / "ok.mp4"); }));

  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    engine = std::make_unique<Engine>();
    errors.clear();
    server.Serve(kDataPath, "26.12.31\t" + folder + "\nh\nend\t\n" + VideoEntry("p", "canary.mp4"),
                 "text/plain");
    server.Serve(kVersionPath, "26.12.31\n", "text/plain");
    // With the earlier catalogue gone from the cache, the entry loaded below can come from this
    // folder's catalogue alone.
    fs::remove(CacheFile());
    Begin();
    ASSERT_TRUE(Loaded());
    auto& object = engine->CreateObject("Video");
    VideoPlayer& player = object.AddComponent<VideoPlayer>();
    std::string storeLink, gameName, contents;
    bool haveToLoad = true;
    HouseAdManager::LoadNativeData(&player, storeLink, gameName, contents, haveToLoad);
    StepUntil([] { return false; }, 30);
    EXPECT_EQ(errors.size(), 1u);
    refused += errors.size();
    outsideOpens += opens.Take();
  }

  EXPECT_EQ(outsideOpens, 0);
  // Ten addresses and five folders, one error for each: 15 in all. A missing error would mean
  // something was let through or dropped silently.
  EXPECT_EQ(refused, hostile.size() + folders.size());
  for (const auto& file : fs::recursive_directory_iterator(cache.Path()))
    EXPECT_TRUE(file.path().filename() == "ok.mp4" || file.path().filename() == "NativeData.txt")
        << file.path();
  RecordProperty("outside_opens", outsideOpens);
  // This folder is a sibling of the temporary cache folder and not inside it, so it has to be
  // removed here.
  fs::remove_all(outside);
}

TEST_F(HouseAdManagerTest, TheNewDateIsStoredOnlyOnceTheNewCopyIsCached) {
  WriteFile(CacheFile(), Catalogue({}, {"old"}));
  server.Fail(kDataPath, Failure::StallSilent);
  Begin();
  // Waiting until the server has the request puts the test in the middle of a download, the moment
  // when a date stored too early would show.
  ASSERT_TRUE(StepUntil([&] { return server.Requests(kDataPath) > 0; }));
  StepUntil([] { return false; }, 50);
  // Quitting now must not leave the older copy looking current.
  EXPECT_EQ(PlayerPrefsManager::LastUpdateHouseAdNative(), DateTime(2026, 1, 1, 9));
  EXPECT_EQ(ReadFile(CacheFile()), Catalogue({}, {"old"}));
  server.Fail(kDataPath, Failure::StallSilent, 0);
  // The cached copy gives the first announcement while the download hangs, and the finished
  // download gives the second.
  ASSERT_TRUE(StepUntil([&] { return announced == 2; }));  // the cached copy meanwhile, then this
  EXPECT_EQ(PlayerPrefsManager::LastUpdateHouseAdNative(), DateTime(2026, 12, 30, 10));
  EXPECT_EQ(ReadFile(CacheFile()), Catalogue({"a"}, {"b", "c"}));
}

struct DegradeCase {
  const char* name;
  std::string version;  // served at kVersionPath; "missing" serves nothing there
  std::string data;     // served at kDataPath
  const char* warning;  // the one warning logged
};

TEST_F(HouseAdManagerTest, AVersionOrCatalogueOfNoUseKeepsTheCachedCopyAndIsFetchedAgainLater) {
  const std::string good = Catalogue({"a"}, {"b", "c"});
  const std::vector<DegradeCase> cases = {
      {"empty version", "", good, "NativeVersion.txt\" is empty"},
      {"not a date", "<html>busy</html>\n", good, "does not start with a date"},
      {"missing version", "missing", good, "HTTP 404"},
      {"empty catalogue", "26.12.30.10\n", "", "NativeData.txt\" is empty"},
  };
  for (const DegradeCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine = std::make_unique<Engine>();
    warnings.clear();
    announced = 0;
    PlayerPrefsManager::UpdateLastHouseAdNativeDate(DateTime(2026, 1, 1, 9));
    WriteFile(CacheFile(), Catalogue({}, {"cached"}));
    // Each case has its own server, so its request counts start at zero.
    test::HttpTestServer faulty;
    if (std::string(c.version) != "missing") faulty.Serve(kVersionPath, c.version, "text/plain");
    faulty.Serve(kDataPath, c.data, "text/plain");
    Begin();
    // Begin points the settings at the fixture's server; they are redirected before the first
    // frame, so the first request already goes to the faulty one.
    engine->FindObjectOfType<PublishManager>()->domain = faulty.Url("");

    // Falling back to the cached copy is announced too, unlike the parse at an offline start.
    ASSERT_TRUE(StepUntil([&] { return announced == 1; }, 2000));
    ASSERT_EQ(HouseAdManager::NativeNormalDatas().size(), 1u);
    EXPECT_EQ(HouseAdManager::NativeNormalDatas()[0].gameName, "cached game");
    EXPECT_EQ(ReadFile(CacheFile()), Catalogue({}, {"cached"}));
    EXPECT_EQ(PlayerPrefsManager::LastUpdateHouseAdNative(), DateTime(2026, 1, 1, 9));
    StepUntil([] { return false; }, 750);  // 15 s of retries
    // Counts the file that is at fault: the catalogue when its text is empty, otherwise the
    // version text.
    const int requests = faulty.Requests(c.data.empty() ? kDataPath : kVersionPath);
    EXPECT_GE(requests, 3) << "fetched again later";
    // Retrying once a second would give about fifteen requests in this time, so six as the upper
    // bound shows that the pauses grow.
    EXPECT_LE(requests, 6) << "after pauses that grow";
    // The retries repeat the failure, yet it is logged once.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];

    faulty.Serve(kVersionPath, "26.12.30.10\n", "text/plain");
    faulty.Serve(kDataPath, good, "text/plain");
    // Allows 100 seconds of game time, since the pause in progress may have grown long by now.
    ASSERT_TRUE(StepUntil([&] { return announced == 2; }, 5000));
    EXPECT_EQ(ReadFile(CacheFile()), good);
    EXPECT_EQ(PlayerPrefsManager::LastUpdateHouseAdNative(), DateTime(2026, 12, 30, 10));
    EXPECT_EQ(warnings.size(), 1u);
    engine = std::make_unique<Engine>();  // its connections end before the server does
  }
}

}  // namespace
}  // namespace rs
