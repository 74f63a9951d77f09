#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "framework/services/DataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/net/WebRequest.h"
#include "platform/routines/Clock.h"
#include "platform/storage/WholeFile.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoPlayer.h"
#include "tests/support/ErrorLog.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/Processes.h"
#include "tests/support/TempDir.h"

namespace rs::test {
namespace {

namespace fs = std::filesystem;
using Failure = HttpTestServer::Failure;

/// A 3 x 2 RGBA PNG.
const std::vector<uint8_t> kPng = {
    137, 80,  78, 71, 13, 10, 26,  10,  0,   0,   0,   13,  73,  72,  68,  82,  0,
    0,   0,   3,  0,  0,  0,  2,   8,   6,   0,   0,   0,   157, 116, 102, 26,  0,
    0,   0,   26, 73, 68, 65, 84,  120, 156, 99,  248, 207, 192, 240, 31,  12,  25,
    254, 3,   73, 32, 96, 0,  178, 184, 68,  228, 26,  0,   161, 153, 11,  178, 80,
    179, 172, 33, 0,  0,  0,  0,   73,  69,  78,  68,  174, 66,  96,  130};

std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<fs::path> FilesBelow(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  return files;
}

/// An engine with a DataManager, a cache folder of its own and the loopback server.
class DataManagerWebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::SetTemporaryCachePath(cache.Path().string());
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    WebRequest::SetTimeout(1);  // a stalled request fails after a second
    manager = &engine.CreateObject("DataManager").AddComponent<DataManager>();
  }
  std::string CacheFile(const std::string& name) const { return (cache / name).string(); }

  /// Steps frames of `dt` until `done` holds; false after `wallSeconds` of real time.
  bool RunUntil(const std::function<bool()>& done, float dt = 0.05f, double wallSeconds = 30) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
      if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(wallSeconds))
        return false;
      engine.Step(dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  /// Steps `frames` frames of `dt` with a little real time between them for the network.
  void RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
      engine.Step(dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Declared first so it goes last: the engine's requests close their connections before the
  // server stops, which would otherwise wait out their keep-alive.
  HttpTestServer server;
  TempDir cache;
  Engine engine;
  DataManager* manager = nullptr;
};

enum class Load { Text, Image, Video };

struct RetryCase {
  Load load;
  Failure failure;
  int failures;
};

std::string CaseName(const testing::TestParamInfo<RetryCase>& info) {
  const char* loads[] = {"Text", "Image", "Video"};
  const char* failures[] = {"Status500", "StallAfterHeaders", "StallSilent", "Reset", "Truncate"};
  return std::string(loads[static_cast<int>(info.param.load)]) +
         failures[static_cast<int>(info.param.failure)];
}
void PrintTo(const RetryCase& c, std::ostream* os) {
  *os << CaseName(testing::TestParamInfo<RetryCase>(c, 0));
}

class DataManagerRetryTest : public DataManagerWebTest,
                             public testing::WithParamInterface<RetryCase> {};

// Every load keeps asking through failed requests and ends with the whole body cached, and
// nothing but that file in the cache folder.
TEST_P(DataManagerRetryTest, RetriesThroughFailuresAndCachesTheWholeFile) {
  const RetryCase& c = GetParam();
  const std::string body =
      c.load == Load::Image ? AsText(kPng) : "24.05.06.07\tcatalogue\n" + std::string(4000, 'x');
  server.Serve("/file", body);
  server.Fail("/file", c.failure, c.failures);
  const std::string localPath = CacheFile("sub/file");
  const std::string url = server.Url("/file");

  bool finished = false;
  auto text = std::make_shared<std::string>();
  GameObject& view = engine.CreateObject("View");
  switch (c.load) {
    case Load::Text:
      DataManager::LoadCachedWebText(text, localPath, url);
      break;
    case Load::Image:
      DataManager::LoadCachedWebImage(localPath, url, &view.AddComponent<RawImage>(),
                                      [&] { finished = true; });
      break;
    case Load::Video:
      DataManager::LoadCachedWebVideo(localPath, url, &view.AddComponent<VideoPlayer>(),
                                      [&] { finished = true; });
      break;
  }
  ASSERT_TRUE(RunUntil(
      [&] { return c.load == Load::Text ? !text->empty() && fs::exists(localPath) : finished; }));
  EXPECT_EQ(server.Requests("/file"), c.failures + 1);
  EXPECT_EQ(WholeFile::ReadText(localPath), body);
  EXPECT_EQ(FilesBelow(cache.Path()), std::vector<fs::path>{localPath});
  switch (c.load) {
    case Load::Text:
      EXPECT_EQ(*text, body);
      break;
    case Load::Image: {
      const auto& texture = view.GetComponent<RawImage>()->GetTexture();
      ASSERT_NE(texture, nullptr);
      EXPECT_EQ(texture->Width(), 3);
      EXPECT_EQ(texture->Height(), 2);
      break;
    }
    case Load::Video:
      EXPECT_EQ(view.GetComponent<VideoPlayer>()->Url(), localPath);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Loads, DataManagerRetryTest,
                         testing::Values(RetryCase{Load::Text, Failure::Status500, 3},
                                         RetryCase{Load::Text, Failure::StallAfterHeaders, 1},
                                         RetryCase{Load::Text, Failure::StallSilent, 1},
                                         RetryCase{Load::Text, Failure::Reset, 2},
                                         RetryCase{Load::Text, Failure::Truncate, 2},
                                         RetryCase{Load::Image, Failure::Status500, 2},
                                         RetryCase{Load::Image, Failure::StallAfterHeaders, 1},
                                         RetryCase{Load::Image, Failure::Reset, 2},
                                         RetryCase{Load::Image, Failure::Truncate, 2},
                                         RetryCase{Load::Video, Failure::Status500, 2},
                                         RetryCase{Load::Video, Failure::StallSilent, 1},
                                         RetryCase{Load::Video, Failure::Reset, 2},
                                         RetryCase{Load::Video, Failure::Truncate, 2}),
                         CaseName);

TEST_F(DataManagerWebTest, ALeftoverOfAnInterruptedWriteIsNotACachedCopy) {
  server.Serve("/ad.png", AsText(kPng));
  server.Serve("/catalogue.txt", "whole text");
  // What a write cut off by a crash leaves: the start of the file, under its partial name.
  const pid_t crashed = EndedProcessId();
  ASSERT_EQ(
      WholeFile::WriteText(CacheFile(PartialNameOf("ad.png", crashed)), AsText(kPng).substr(0, 20)),
      "");
  ASSERT_EQ(WholeFile::WriteText(CacheFile(PartialNameOf("catalogue.txt", crashed, 1)), "whole"),
            "");
  auto text = std::make_shared<std::string>();
  bool imageDone = false;
  DataManager::LoadCachedWebText(text, CacheFile("catalogue.txt"), server.Url("/catalogue.txt"));
  DataManager::LoadCachedWebImage(CacheFile("ad.png"), server.Url("/ad.png"), nullptr,
                                  [&] { imageDone = true; });
  ASSERT_TRUE(RunUntil([&] { return imageDone && fs::exists(CacheFile("catalogue.txt")); }));
  EXPECT_EQ(*text, "whole text");
  EXPECT_EQ(server.Requests("/catalogue.txt"), 1);
  EXPECT_EQ(server.Requests("/ad.png"), 1);
  EXPECT_EQ(WholeFile::ReadText(CacheFile("ad.png")), AsText(kPng));

  // The next start of the app clears what the crash left.
  engine.CreateObject("NextRun").AddComponent<DataManager>();  // a duplicate claims nothing
  EXPECT_EQ(FilesBelow(cache.Path()).size(), 4u);
  Engine nextRun;
  Engine::Scope scope(nextRun);
  Application::SetTemporaryCachePath(cache.Path().string());
  nextRun.CreateObject("DataManager").AddComponent<DataManager>();
  EXPECT_EQ(FilesBelow(cache.Path()).size(), 2u);
}

// A second instance starting on the same cache folder leaves the first one's download alone.
TEST_F(DataManagerWebTest, StartingLeavesTheDownloadsOfARunningInstanceAlone) {
  const SleepingProcess firstInstance;
  const std::string inProgress = CacheFile(PartialNameOf("big.mp4", firstInstance.Id(), 3));
  ASSERT_EQ(WholeFile::WriteText(inProgress, "first part"), "");
  Engine nextRun;
  Engine::Scope scope(nextRun);
  Application::SetTemporaryCachePath(cache.Path().string());
  nextRun.CreateObject("DataManager").AddComponent<DataManager>();
  EXPECT_EQ(WholeFile::ReadText(inProgress), "first part");
}

// A symbolic link planted in the cache folder leads no load out of it: the write fails with an
// error, nothing lands outside, and the load still ends.
TEST_F(DataManagerWebTest, ALinkInTheCacheFolderIsNotFollowedForWriting) {
  const TempDir outside("-outside");
  fs::create_symlink(outside.Path(), cache / "link");
  server.Serve("/esc.mp4", "video bytes");
  server.Serve("/esc.txt", "text");
  ErrorLog log;
  bool finished = false;
  DataManager::LoadCachedWebVideo(CacheFile("link/esc.mp4"), server.Url("/esc.mp4"), nullptr,
                                  [&] { finished = true; });
  auto text = std::make_shared<std::string>();
  DataManager::LoadCachedWebText(text, CacheFile("link/sub/esc.txt"), server.Url("/esc.txt"));
  DataManager::FindAndCreateFolder(CacheFile("link/made/x.txt"));
  EXPECT_FALSE(DataManager::WriteCacheText(CacheFile("link/direct.txt"), "text"));
  ASSERT_TRUE(RunUntil([&] { return finished && !text->empty(); }));
  RunFrames(3, 0.1f);
  EXPECT_EQ(log.lines.size(), 4u);
  EXPECT_TRUE(fs::is_empty(outside.Path()));
}

TEST_F(DataManagerWebTest, CachedCopiesAreUsedWithoutARequestAndAnEmptyTextCounts) {
  ASSERT_EQ(WholeFile::WriteText(CacheFile("empty.txt"), ""), "");
  ASSERT_EQ(WholeFile::WriteText(CacheFile("ad.png"), AsText(kPng)), "");
  ASSERT_EQ(WholeFile::WriteText(CacheFile("ad.mp4"), "any bytes"), "");
  auto text = std::make_shared<std::string>("stale");
  DataManager::LoadCachedWebText(text, CacheFile("empty.txt"), server.Url("/empty.txt"));
  EXPECT_EQ(*text, "");  // read at once, in the routine's first step
  int finished = 0;
  GameObject& view = engine.CreateObject("View");
  DataManager::LoadCachedWebImage(CacheFile("ad.png"), server.Url("/ad.png"),
                                  &view.AddComponent<RawImage>(), [&] { ++finished; });
  DataManager::LoadCachedWebVideo(CacheFile("ad.mp4"), server.Url("/ad.mp4"), nullptr,
                                  [&] { ++finished; });
  RunFrames(5, 0.1f);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(*text, "");
  ASSERT_NE(view.GetComponent<RawImage>()->GetTexture(), nullptr);
  EXPECT_EQ(view.GetComponent<RawImage>()->GetTexture()->Width(), 3);
  for (const char* path : {"/empty.txt", "/ad.png", "/ad.mp4"}) EXPECT_EQ(server.Requests(path), 0);
}

TEST_F(DataManagerWebTest, ACachedImageThatIsNotAGoodImageIsFetchedAgainAndReplaced) {
  ASSERT_EQ(WholeFile::WriteText(CacheFile("ad.png"), "<html>not an image</html>"), "");
  server.Serve("/ad.png", AsText(kPng));
  bool finished = false;
  DataManager::LoadCachedWebImage(CacheFile("ad.png"), server.Url("/ad.png"), nullptr,
                                  [&] { finished = true; });
  ASSERT_TRUE(RunUntil([&] { return finished; }));
  EXPECT_EQ(server.Requests("/ad.png"), 1);
  EXPECT_EQ(WholeFile::ReadText(CacheFile("ad.png")), AsText(kPng));
}

// A complete answer whose body starts like a PNG but does not decode (cut off on the server) is
// neither cached nor shown: it is asked for again until a good image comes.
TEST_F(DataManagerWebTest, ADownloadedImageThatDoesNotDecodeIsRetriedNotCached) {
  server.Serve("/ad.png", AsText(kPng).substr(0, 40));
  bool finished = false;
  GameObject& view = engine.CreateObject("View");
  DataManager::LoadCachedWebImage(CacheFile("ad.png"), server.Url("/ad.png"),
                                  &view.AddComponent<RawImage>(), [&] { finished = true; });
  ASSERT_TRUE(RunUntil([&] { return server.Requests("/ad.png") >= 2; }));
  EXPECT_FALSE(finished);
  EXPECT_FALSE(fs::exists(CacheFile("ad.png")));
  EXPECT_EQ(view.GetComponent<RawImage>()->GetTexture(), nullptr);
  server.Serve("/ad.png", AsText(kPng));
  ASSERT_TRUE(RunUntil([&] { return finished; }));
  EXPECT_EQ(WholeFile::ReadText(CacheFile("ad.png")), AsText(kPng));
  EXPECT_EQ(view.GetComponent<RawImage>()->GetTexture()->Width(), 3);
}

TEST_F(DataManagerWebTest, ParsingGivesUpAfterElevenRequestsAndParsesTheTwelfthNever) {
  server.Serve("/list.txt", "entries");
  server.Fail("/list.txt", Failure::Status500);
  int parsed = 0;
  manager->StartCoroutine(DataManager::LoadWebTextAndParseRoutine(
      server.Url("/list.txt"), [&](const std::string&) { ++parsed; }));
  ASSERT_TRUE(RunUntil([&] { return server.Requests("/list.txt") >= 11; }));
  RunFrames(100, 0.1f);
  EXPECT_EQ(server.Requests("/list.txt"), 11);
  EXPECT_EQ(parsed, 0);
  EXPECT_EQ(WebRequest::InFlight(), 0);
}

TEST_F(DataManagerWebTest, ParsingGetsTheTextWhenTheEleventhRequestSucceeds) {
  server.Serve("/list.txt", "entries");
  server.Fail("/list.txt", Failure::Reset, 10);
  std::vector<std::string> parsed;
  manager->StartCoroutine(DataManager::LoadWebTextAndParseRoutine(
      server.Url("/list.txt"), [&](const std::string& text) { parsed.push_back(text); }));
  ASSERT_TRUE(RunUntil([&] { return !parsed.empty(); }));
  EXPECT_EQ(parsed, std::vector<std::string>{"entries"});
  EXPECT_EQ(server.Requests("/list.txt"), 11);
}

// Offline, the download sends nothing and looks at the network once a real second, paused game
// or not: the network coming back at 3.25 s is seen at 4 s, not before.
TEST_F(DataManagerWebTest, WithoutNetworkNothingIsSentAndTheNetworkIsTestedOnceARealSecond) {
  server.Serve("/version.txt", "26.01.02");
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  engine.Time().SetTimeScale(0);
  auto text = std::make_shared<std::string>();
  manager->StartCoroutine(DataManager::LoadWebTextRoutine(text, server.Url("/version.txt")));
  RunFrames(13, 0.25f);  // real time 3.25 s
  EXPECT_EQ(server.Requests("/version.txt"), 0);
  EXPECT_EQ(WebRequest::InFlight(), 0);
  Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  RunFrames(70, 0.01f);  // real time 3.95 s
  EXPECT_EQ(server.Requests("/version.txt"), 0);
  EXPECT_EQ(WebRequest::InFlight(), 0);
  ASSERT_TRUE(RunUntil([&] { return !text->empty(); }, 0.01f));
  EXPECT_GE(engine.Time().UnscaledTime(), 4.0);
  EXPECT_EQ(*text, "26.01.02");
  EXPECT_EQ(server.Requests("/version.txt"), 1);
}

TEST_F(DataManagerWebTest, RetriesOfAFailedTextWaitAScaledSecond) {
  server.Serve("/version.txt", "26.01.02");
  server.Fail("/version.txt", Failure::Status500, 1);
  auto text = std::make_shared<std::string>();
  manager->StartCoroutine(DataManager::LoadWebTextRoutine(text, server.Url("/version.txt")));
  ASSERT_TRUE(RunUntil([&] { return server.Requests("/version.txt") == 1; }));
  engine.Time().SetTimeScale(0);  // paused: the retry's scaled second never passes
  RunFrames(100, 0.05f);
  EXPECT_TRUE(text->empty());
  engine.Time().SetTimeScale(1);
  ASSERT_TRUE(RunUntil([&] { return !text->empty(); }));
  EXPECT_EQ(*text, "26.01.02");
  EXPECT_EQ(server.Requests("/version.txt"), 2);
}

struct RefusedCase {
  Load load;
  const char* name;
};

// A downloaded name that would leave the cache folder stops the load with one error: nothing is
// requested and nothing is written.
TEST_F(DataManagerWebTest, LoadsRefuseCachePathsThatLeaveTheCacheFolder) {
  const RefusedCase cases[] = {
      {Load::Text, "../outside.txt"},   {Load::Image, "/abs.png"}, {Load::Video, "a\\b.mp4"},
      {Load::Video, "sub/../../x.mp4"}, {Load::Image, ""},         {Load::Text, "a/.."},
  };
  server.Serve("/file", AsText(kPng));
  for (const RefusedCase& c : cases) {
    ErrorLog log;
    const std::string localPath = DataManager::CacheFolder() + "/" + c.name;
    bool finished = false;
    switch (c.load) {
      case Load::Text:
        DataManager::LoadCachedWebText(std::make_shared<std::string>(), localPath,
                                       server.Url("/file"));
        break;
      case Load::Image:
        DataManager::LoadCachedWebImage(localPath, server.Url("/file"), nullptr,
                                        [&] { finished = true; });
        break;
      case Load::Video:
        DataManager::LoadCachedWebVideo(localPath, server.Url("/file"), nullptr,
                                        [&] { finished = true; });
        break;
    }
    RunFrames(30, 0.1f);
    EXPECT_EQ(log.lines.size(), 1u) << c.name;
    EXPECT_FALSE(finished) << c.name;
  }
  EXPECT_EQ(server.Requests("/file"), 0);
  EXPECT_FALSE(fs::exists(cache.Path().parent_path() / "outside.txt"));
  EXPECT_TRUE(FilesBelow(cache.Path()).empty());
}

TEST_F(DataManagerWebTest, LoadsWithoutAManagerAreRefusedWithAnError) {
  engine.Destroy(manager->GetGameObject());
  engine.Step(0.1f);
  ErrorLog log;
  DataManager::LoadCachedWebText(std::make_shared<std::string>(), CacheFile("a.txt"),
                                 server.Url("/a.txt"));
  DataManager::LoadCachedWebImage(CacheFile("a.png"), server.Url("/a.png"), nullptr, nullptr);
  DataManager::LoadCachedWebVideo(CacheFile("a.mp4"), server.Url("/a.mp4"), nullptr, nullptr);
  EXPECT_EQ(log.lines.size(), 3u);
}

/// Collects the warning and information lines logged while it lives.
class NoticeLog {
 public:
  NoticeLog()
      : token_(Log::AddSink([this](LogLevel level, std::string_view text) {
          if (level == LogLevel::Warning) warnings.emplace_back(text);
          if (level == LogLevel::Info) infos.emplace_back(text);
        })) {}
  ~NoticeLog() { Log::RemoveSink(token_); }
  NoticeLog(const NoticeLog&) = delete;
  NoticeLog& operator=(const NoticeLog&) = delete;
  std::vector<std::string> warnings;
  std::vector<std::string> infos;

 private:
  int token_;
};

// Loads of one cache file share one fetch: the requests are those of a single loader, and every
// load ends with the one copy it wrote.
TEST_F(DataManagerWebTest, LoadsOfAFileBeingFetchedJoinThatFetch) {
  server.Serve("/ad.mp4", "video bytes");
  server.Fail("/ad.mp4", Failure::Status500, 2);
  server.Serve("/list.txt", "entries");
  server.Fail("/list.txt", Failure::Reset, 1);
  constexpr int kLoads = 5;
  int finished = 0;
  std::vector<VideoPlayer*> players;
  std::vector<DataManager::TextBuffer> texts;
  for (int i = 0; i < kLoads; ++i) {
    players.push_back(&engine.CreateObject("View").AddComponent<VideoPlayer>());
    DataManager::LoadCachedWebVideo(CacheFile("ad.mp4"), server.Url("/ad.mp4"), players.back(),
                                    [&] { ++finished; });
    texts.push_back(std::make_shared<std::string>());
    DataManager::LoadCachedWebText(texts.back(), CacheFile("list.txt"), server.Url("/list.txt"));
  }
  ASSERT_TRUE(RunUntil([&] {
    return finished == kLoads &&
           std::all_of(texts.begin(), texts.end(), [](const auto& t) { return !t->empty(); });
  }));
  EXPECT_EQ(server.Requests("/ad.mp4"), 3);
  EXPECT_EQ(server.Requests("/list.txt"), 2);
  for (VideoPlayer* player : players) EXPECT_EQ(player->Url(), CacheFile("ad.mp4"));
  for (const auto& text : texts) EXPECT_EQ(*text, "entries");
}

// A loader stopped in the middle of its fetch (its host went) gives the file up: the next load
// of it fetches it itself instead of waiting for good.
TEST_F(DataManagerWebTest, ALoadTakesOverTheFileOfALoaderThatWasStopped) {
  server.Serve("/ad.mp4", "video bytes");
  server.Fail("/ad.mp4", Failure::StallSilent, 1);
  GameObject& other = engine.CreateObject("OtherHost");
  other.AddComponent<RawImage>().StartCoroutine(DataManager::LoadCachedWebVideoRoutine(
      CacheFile("ad.mp4"), server.Url("/ad.mp4"), nullptr, [] {}));
  ASSERT_TRUE(RunUntil([&] { return server.Requests("/ad.mp4") == 1; }));
  bool finished = false;
  DataManager::LoadCachedWebVideo(CacheFile("ad.mp4"), server.Url("/ad.mp4"), nullptr,
                                  [&] { finished = true; });
  RunFrames(5, 0.1f);
  EXPECT_EQ(server.Requests("/ad.mp4"), 1);  // joined
  engine.Destroy(other);
  ASSERT_TRUE(RunUntil([&] { return finished; }));
  EXPECT_EQ(server.Requests("/ad.mp4"), 2);
  EXPECT_EQ(WholeFile::ReadText(CacheFile("ad.mp4")), "video bytes");
}

// A file that keeps failing is asked for after pauses that double up to a minute: over five
// simulated minutes at most two requests a minute after the first, one warning for the whole
// failure and one line when it is over.
TEST_F(DataManagerWebTest, AFailingFileIsAskedForLessAndLessOftenAndLoggedOnce) {
  server.Serve("/ad.mp4", "video bytes");
  server.Fail("/ad.mp4", Failure::Status500);
  NoticeLog log;
  bool finished = false;
  DataManager::LoadCachedWebVideo(CacheFile("ad.mp4"), server.Url("/ad.mp4"), nullptr,
                                  [&] { finished = true; });
  constexpr float kFrame = 0.25f;
  constexpr int kFramesAMinute = 240;
  std::vector<int> requestsByMinute;
  for (int minute = 0; minute < 5; ++minute) {
    const int before = server.Requests("/ad.mp4");
    RunFrames(kFramesAMinute, kFrame);
    requestsByMinute.push_back(server.Requests("/ad.mp4") - before);
  }
  EXPECT_GE(requestsByMinute[0], 5);  // 1, 2, 4, 8, 16 s and so on
  for (int minute = 1; minute < 5; ++minute) {
    EXPECT_LE(requestsByMinute[minute], 2) << "minute " << minute + 1;
    EXPECT_GE(requestsByMinute[minute], 0);
  }
  EXPECT_GE(server.Requests("/ad.mp4"), 9);
  EXPECT_EQ(log.warnings.size(), 1u);
  EXPECT_TRUE(log.infos.empty());

  server.Fail("/ad.mp4", Failure::Status500, 0);
  ASSERT_TRUE(RunUntil([&] { return finished; }, kFrame, 60));
  EXPECT_EQ(log.warnings.size(), 1u);
  ASSERT_EQ(log.infos.size(), 1u);
  EXPECT_NE(log.infos[0].find("succeeded after"), std::string::npos) << log.infos[0];
}

// A body that never ends, or whose Content-Length is beyond the limit, is a failed request that
// is retried, never kept growing: nothing of it is left once the server mends its ways, and
// the loads then end with the whole file.
TEST_F(DataManagerWebTest, ABodyBeyondItsLimitIsAFailedRequestThatIsRetried) {
  DataManager::SetDownloadLimits(64 * 1024, 1024 * 1024);
  EXPECT_EQ(DataManager::TextDownloadLimit(), 64u * 1024);
  EXPECT_EQ(DataManager::MediaDownloadLimit(), 1024u * 1024);
  const struct {
    Load load;
    const char* path;
    Failure failure;
  } cases[] = {{Load::Text, "/version.txt", Failure::Endless},
               {Load::Text, "/list.txt", Failure::HugeLength},
               {Load::Video, "/endless.mp4", Failure::Endless},
               {Load::Video, "/huge.mp4", Failure::HugeLength},
               {Load::Image, "/endless.png", Failure::Endless}};
  NoticeLog log;
  int finished = 0;
  std::vector<DataManager::TextBuffer> texts;
  for (const auto& c : cases) {
    server.Serve(c.path, c.load == Load::Image ? AsText(kPng) : std::string(c.path));
    server.Fail(c.path, c.failure);
    const std::string localPath = CacheFile(std::string(c.path).substr(1));
    switch (c.load) {
      case Load::Text:
        texts.push_back(std::make_shared<std::string>());
        DataManager::LoadCachedWebText(texts.back(), localPath, server.Url(c.path));
        break;
      case Load::Image:
        DataManager::LoadCachedWebImage(localPath, server.Url(c.path), nullptr,
                                        [&] { ++finished; });
        break;
      case Load::Video:
        DataManager::LoadCachedWebVideo(localPath, server.Url(c.path), nullptr,
                                        [&] { ++finished; });
        break;
    }
  }
  ASSERT_TRUE(RunUntil([&] {
    for (const auto& c : cases)
      if (server.Requests(c.path) < 2) return false;
    return true;
  }));
  EXPECT_EQ(finished, 0);
  for (const auto& text : texts) EXPECT_TRUE(text->empty());
  ASSERT_EQ(log.warnings.size(), std::size(cases));
  for (const std::string& warning : log.warnings)
    EXPECT_NE(warning.find("larger than the limit"), std::string::npos) << warning;

  for (const auto& c : cases) server.Fail(c.path, c.failure, 0);
  std::vector<fs::path> expected;
  for (const auto& c : cases) expected.push_back(CacheFile(std::string(c.path).substr(1)));
  // A text load writes its copy in the frame after its text came.
  ASSERT_TRUE(RunUntil([&] {
    return finished == 3 && std::all_of(expected.begin(), expected.end(),
                                        [](const auto& f) { return fs::exists(f); });
  }));
  for (const auto& text : texts) EXPECT_FALSE(text->empty());
  std::vector<fs::path> files = FilesBelow(cache.Path());
  std::sort(files.begin(), files.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files, expected);
  EXPECT_EQ(WholeFile::ReadText(CacheFile("huge.mp4")), "/huge.mp4");
}

// A video goes to its cache file as it arrives: no byte of it passes through a buffer in memory.
TEST_F(DataManagerWebTest, AVideoStreamsToItsFileNotToMemory) {
  std::string video(8 << 20, '\0');
  for (size_t i = 0; i < video.size(); ++i) video[i] = static_cast<char>((i * 131) >> 7);
  server.Serve("/big.mp4", video);
  bool finished = false;
  DataManager::LoadCachedWebVideo(CacheFile("big.mp4"), server.Url("/big.mp4"), nullptr,
                                  [&] { finished = true; });
  ASSERT_TRUE(RunUntil([&] { return finished; }));
  EXPECT_TRUE(WholeFile::ReadText(CacheFile("big.mp4")) == video);
  EXPECT_EQ(WebRequest::Counters().bytesReceived, video.size());
  EXPECT_EQ(WebRequest::Counters().bytesCopied, 0u);
}

}  // namespace
}  // namespace rs::test
