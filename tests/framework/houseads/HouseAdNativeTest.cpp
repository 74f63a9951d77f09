/*
 * Loads a JSON scene with two ad panels and a manager, then drives the panels through Init, ShowAd
 * and OnClickButton. Load writes the catalogue and videos into the cache, builds the scene and
 * steps one frame, so the manager's lists are filled before a panel is used. The panels share the
 * stored rotation index and showing count in PlayerPrefsManager, which is how one panel's showing
 * changes what the other displays next. Results are read from labels, active flags, the video
 * element's placement and the trace events.
 */
#include "framework/houseads/HouseAdNative.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/houseads/HouseAdManager.h"
#include "framework/services/PlayerPrefsManager.h"
#include "game/StageBringUp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/device/PhoneBridge.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TempDir.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

std::string Entry(const std::string& name, const std::string& link = "") {
  // The link is the third column. Left empty, the parser completes it; the video is looked up in
  // the cache as name.mp4.
  return "x\t" + name + "\t" + link + "\t\t\t" + name + ".mp4\t" + name + " game\t" + name +
         " text\n";
}

/// A panel named `name` under the canvas, its video at (200, 0) with scale 0.5.
std::string Panel(const std::string& name) {
  const std::string base = "Canvas/" + name;
  // Builds the rect shared by the panel's objects and leaves room for extra fields before the
  // closing brace; the video alone uses it, for its offset and scale.
  auto r = [](const char* extra = "") {
    return std::string(
               R"("rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 200])") +
           extra + "}";
  };
  return R"({"name": ")" + name + R"(", )" + r() + R"(, "components": [{"type": "HouseAdNative",
      "ad": {"ref": ")" +
         base + R"(/Ad"}, "noAd": {"ref": ")" + base + R"(/NoAd"},
      "button": {"ref": ")" +
         base + R"(/Ad"}, "info": {"ref": ")" + base + R"(/Ad/Info"},
      "gameName": {"ref": ")" +
         base + R"(/Ad/GameName"}, "video": {"ref": ")" + base + R"(/Ad/Video"},
      "loadingImage": {"ref": ")" +
         base + R"(/Loading"},
      "commingSoonText": {"ref": ")" +
         base + R"(/ComingSoon"}}],
    "children": [
      {"name": "Ad", )" +
         r() + R"(, "components": [{"type": "Image"}, {"type": "Button"}], "children": [
        {"name": "Video", )" +
         r(R"(, "anchoredPosition": [200, 0], "scale": [0.5, 0.5, 1])") + R"(,
         "components": [{"type": "RawImage"}, {"type": "VideoPlayer"}]},
        {"name": "GameName", )" +
         r() + R"(, "components": [{"type": "Text", "text": "-"}]},
        {"name": "Info", )" +
         r() + R"(, "components": [{"type": "Text", "text": "-"}]}]},
      {"name": "NoAd", )" +
         r() + R"(, "active": false},
      {"name": "Loading", )" +
         r() + R"(, "active": false},
      {"name": "ComingSoon", )" +
         r() + R"(, "active": false}]})";
}

/// Two panels on a canvas beside a manager that, offline, parses the cached catalogue at its
/// first frame; the entries' videos are in the cache already, copies of a packaged one.
class HouseAdNativeTest : public testing::Test {
 protected:
  void SetUp() override {
    // The scene names its components by type, so the types must be registered before Load reads
    // it.
    RegisterStageComponents();
    Application::SetTemporaryCachePath(cache.Path().string());
    // Offline, the manager parses the cached copy and waits for the network, so no catalogue
    // download can change the lists during a test.
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    PhoneBridge::SetInstalledPackages({});
    Trace::SetSink(
        [this](const std::string& line) { events.push_back(nlohmann::json::parse(line)); });
  }
  // The trace sink holds this fixture and must go before it does; the reachability is put back for
  // the tests that follow.
  void TearDown() override {
    Trace::SetSink(nullptr);
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  }

  // Can be called again after ClearScene, which destroys the panels: a and b then point at the new
  // ones, and pointers kept from before must not be used.
  void Load(const std::string& catalogue) {
    std::ofstream(cache.Path() / "NativeData.txt", std::ios::binary) << catalogue;
    for (const char* name : {"a", "b", "c"})
      fs::copy_file(std::string(RS_SOURCE_DIR) + "/assets/houseads/videos/skyhopper.mp4",
                    cache.Path() / (std::string(name) + ".mp4"),
                    fs::copy_options::overwrite_existing);
    const std::string scene = R"({"objects": [
      {"name": "Managers", "components": [
        {"type": "PublishManager", "releaseYear": 2026, "releaseMonth": 1, "releaseDay": 1,
         "domain": "file:nowhere", "controllerFolder": "c"},
        {"type": "DataManager"},
        {"type": "HouseAdManager", "nativeVersionTextFile": "v.txt",
         "nativeDataTextFile": "NativeData.txt"}]},
      {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [)" +
                              Panel("A") + "," + Panel("B") + "]}]}";
    SceneLoader::LoadText(engine, scene, "panels.json", std::string(RS_SOURCE_DIR) + "/assets",
                          nullptr);
    engine.Step(0.02f);  // the manager's first frame parses the cached copy
    a = engine.Find("Canvas/A")->GetComponent<HouseAdNative>();
    b = engine.Find("Canvas/B")->GetComponent<HouseAdNative>();
  }
  // The boost section closes at once, so a, b and c are normal entries with indexes 0, 1 and 2.
  static std::string Three() {
    return "26.12.30\tfile:videos\nh\nend\t\n" + Entry("a") + Entry("b") + Entry("c");
  }
  // Reads the object's own flag, which stays true when just a parent is switched off.
  bool Shown(const char* path) { return engine.Find(path)->ActiveSelf(); }
  std::string Label(HouseAdNative& panel) { return panel.gameName->GetText(); }
  int Count(const std::string& ev) const {
    int n = 0;
    for (auto& e : events) n += e["ev"] == ev;
    return n;
  }

  test::TempDir cache;
  Engine engine;
  HouseAdNative* a = nullptr;
  HouseAdNative* b = nullptr;
  std::vector<nlohmann::json> events;
};

TEST_F(HouseAdNativeTest, InitShowsTheAdLoadingOrComingSoon) {
  Load("26.12.30\tfile:videos\nh\nend\t\n" + Entry("a"));
  PhoneBridge::SetInstalledPackages({});
  a->Init();
  EXPECT_TRUE(Shown("Canvas/A/Ad"));
  EXPECT_EQ(Label(*a), "a game");
  EXPECT_EQ(Count("houseads_show"), 1);
  EXPECT_FALSE(Shown("Canvas/A/ComingSoon"));

  // Every app installed: nothing to show, and ShowAd does not run.
  engine.ClearScene();
  // Set before Load, because entries are marked as installed while the catalogue is parsed, in the
  // frame that Load steps.
  PhoneBridge::SetInstalledPackages({"com.kestrivane.a"});
  Load("26.12.30\tfile:videos\nh\nend\t\n" + Entry("a"));
  events.clear();
  a->Init();
  EXPECT_FALSE(Shown("Canvas/A/Ad"));
  EXPECT_TRUE(Shown("Canvas/A/ComingSoon"));
  EXPECT_EQ(Count("houseads_show"), 0);
  PhoneBridge::SetInstalledPackages({});
}

TEST_F(HouseAdNativeTest, TwoPanelsShareTheRotationAndAHiddenPanelCountsNothing) {
  Load(Three());
  // An entry keeps its turn for three showings, whichever panel makes them. A's Init, B's Init and
  // B's first ShowAd use up entry 1; B's second ShowAd moves to entry 2 and counts as its first
  // showing, and A's ShowAd is its second. That gives the count of 2 and the five trace events
  // checked below.
  PlayerPrefsManager::SetNativeIndex(1);
  a->Init();
  EXPECT_EQ(a->contentsIndex, 1);
  EXPECT_EQ(Label(*a), "b game");
  b->Init();
  b->ShowAd();  // the third showing of entry 1
  b->ShowAd();  // due: B moves the rotation to 2
  EXPECT_EQ(Label(*b), "c game");
  EXPECT_EQ(PlayerPrefsManager::NativeIndex(), 2);
  a->ShowAd();  // A loaded 1, the stored index is 2: it reloads
  EXPECT_EQ(a->contentsIndex, 2);
  EXPECT_EQ(Label(*a), "c game");
  EXPECT_EQ(PlayerPrefsManager::NativeShowNum(), 2);

  // Switching off the canvas hides the panel through its parent while its own flag stays on, so
  // ShowAd has to look at the whole chain.
  engine.Find("Canvas")->SetActive(false);
  a->ShowAd();
  EXPECT_EQ(PlayerPrefsManager::NativeShowNum(), 2);
  EXPECT_EQ(Count("houseads_show"), 5);
  const auto& last = events.back();
  EXPECT_EQ(last["ev"], "houseads_show");
}

TEST_F(HouseAdNativeTest, AShowingThatLoadsNothingKeepsTheLabelsAndStillCounts) {
  Load(Three());
  a->Init();
  // A text that no entry contains, so a reload of the labels would be noticed.
  a->gameName->SetText("kept");
  // The stored index is still the one this panel loaded, so nothing is loaded again, but the
  // showing count goes from 1 to 2.
  a->ShowAd();
  EXPECT_EQ(Label(*a), "kept");
  EXPECT_EQ(PlayerPrefsManager::NativeShowNum(), 2);
}

TEST_F(HouseAdNativeTest, TheVideoReturnsToItsPlacementUnderTheAdOnceItIsPrepared) {
  Load(Three());
  auto& element = static_cast<RectTransform&>(a->video->GetTransform());
  // Read before Init, so the authored placement is recorded before the video is taken out of the
  // tree.
  EXPECT_EQ(a->initVideoPos, Vector2(200, 0));
  // The scale is kept as one number, so the authored (0.5, 0.5, 1) comes back as 0.5 on all three
  // axes.
  EXPECT_EQ(a->initVideoScale, 0.5f);
  a->Init();
  // Placement and scale are spoiled on purpose; if the routine did not restore them, the checks at
  // the end would see these values.
  element.SetAnchoredPosition(Vector2(-700, 900));
  element.SetLocalScale(Vector3(3, 2, 1));
  EXPECT_EQ(element.Parent(), nullptr);  // out of the element tree while it prepares
  EXPECT_TRUE(Shown("Canvas/A/Loading"));
  for (int i = 0; i < 600 && !a->video->IsPrepared(); ++i) engine.Step(0.02f);
  // Twenty frames are 0.4 seconds, longer than one 0.2-second poll.
  for (int i = 0; i < 20; ++i) engine.Step(0.02f);  // the routine's next poll
  ASSERT_TRUE(a->video->IsPrepared());
  EXPECT_EQ(element.Parent(), &engine.Find("Canvas/A/Ad")->GetTransform());
  // The video is drawn behind the labels, so putting it back as the last child would cover them.
  EXPECT_EQ(element.GetSiblingIndex(), 0);  // before the labels, as authored
  EXPECT_EQ(element.AnchoredPosition(), Vector2(200, 0));
  EXPECT_EQ(element.LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_FALSE(Shown("Canvas/A/Loading"));
  EXPECT_EQ(a->video->Url(), (cache.Path() / "a.mp4").string());
}

TEST_F(HouseAdNativeTest, ACachedVideoThatDoesNotPlayIsFetchedAgainAfterGrowingPauses) {
  test::HttpTestServer server;
  const std::string good = std::string(RS_SOURCE_DIR) + "/assets/houseads/videos/skyhopper.mp4";
  server.Serve("/v/broken.mp4", "not a video either", "video/mp4");
  server.ServeFile("/v/fixed.mp4", good, "video/mp4");
  // The video column holds a full web address here, and the file is cached under its last part,
  // such as fixed.mp4.
  auto entry = [&](const std::string& name, const std::string& file) {
    return "x\t" + name + "\t\t\t\t" + server.Url("/v/" + file) + "\t" + name + " game\tt\n";
  };
  std::vector<std::string> warnings;
  const int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) warnings.emplace_back(text);
  });
  // The short real pause gives the server's thread time to answer while game time runs faster: 60
  // seconds are 3000 frames and at least 1.5 real seconds.
  const auto stepSeconds = [&](float seconds) {
    for (float t = 0; t < seconds; t += 0.02f) {
      engine.Step(0.02f);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  };

  // A broken cached copy whose server has a good one: replaced once, then the video plays.
  Load("26.12.30\tfile:videos\nh\nend\t\n" + entry("a", "fixed.mp4"));
  // Written after Load and before Init, so the player's first attempt meets the damaged copy.
  std::ofstream(cache.Path() / "fixed.mp4", std::ios::binary) << "damaged";
  a->Init();
  // Each pass steps a single frame, so the wait ends as soon as the video is prepared, after 60
  // seconds of game time at the latest.
  for (int i = 0; i < 3000 && !a->video->IsPrepared(); ++i) stepSeconds(0.02f);
  stepSeconds(0.4f);  // the routine's next poll
  ASSERT_TRUE(a->video->IsPrepared());
  EXPECT_FALSE(Shown("Canvas/A/Loading"));
  // The good copy is fetched once. The network is still marked unreachable, which holds back the
  // manager's routine but not this fetch.
  EXPECT_EQ(server.Requests("/v/fixed.mp4"), 1);
  EXPECT_EQ(fs::file_size(cache.Path() / "fixed.mp4"), fs::file_size(good));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("fixed.mp4\" does not play; it is removed"), std::string::npos)
      << warnings[0];

  // A server whose copy is broken too: fetched again after pauses of 1, 2, 4, ... seconds.
  engine.ClearScene();
  warnings.clear();
  Load("26.12.30\tfile:videos\nh\nend\t\n" + entry("a", "broken.mp4"));
  std::ofstream(cache.Path() / "broken.mp4", std::ios::binary) << "damaged";
  a->Init();
  stepSeconds(60);
  const int requests = server.Requests("/v/broken.mp4");
  // With pauses of 1, 2, 4, 8 and 16 seconds, the waits add up to 31 seconds and the next one of
  // 32 ends after the minute, leaving about five or six fetches. Polling at 0.2 seconds without
  // pauses would give around 300.
  EXPECT_GE(requests, 4);
  EXPECT_LE(requests, 7);  // not every 0.2 s poll
  EXPECT_TRUE(Shown("Canvas/A/Loading"));
  // Repeated failures of the same video are logged once.
  EXPECT_EQ(warnings.size(), 1u);
  // The server and the warnings are local to this test and go before the fixture's engine does, so
  // the panel's routine is ended and the sink removed while both still exist.
  engine.ClearScene();
  Log::RemoveSink(sink);
}

TEST_F(HouseAdNativeTest, APressRecordsItselfAndOpensOnlyAStoreAddress) {
  // The second link contains "http", so the catalogue keeps it as written and does not replace it
  // with a store link; the check at the press is what stops it.
  Load("26.12.30\tfile:videos\nh\nend\t\n" + Entry("a") + Entry("b", "javascript:alert('http')"));
  a->Init();
  a->OnClickButton();
  EXPECT_TRUE(PlayerPrefsManager::NativeClicked());
  ASSERT_EQ(Count("open_url"), 1);
  EXPECT_EQ(Count("houseads_click"), 1);

  // Cleared so that the next check can tell an ignored press from the earlier one.
  PlayerPrefsManager::SetNativeClicked(false);
  engine.Find("Canvas/A/NoAd")->SetActive(true);
  a->OnClickButton();  // the alternative view takes no presses
  EXPECT_FALSE(PlayerPrefsManager::NativeClicked());
  EXPECT_EQ(Count("houseads_click"), 1);
  engine.Find("Canvas/A/NoAd")->SetActive(false);

  // The panel has loaded index 0, so the changed index makes the next ShowAd load entry 1 and its
  // link.
  PlayerPrefsManager::SetNativeIndex(1);  // an entry whose link is no store address
  a->ShowAd();
  EXPECT_EQ(a->storeLink, "javascript:alert('http')");
  a->OnClickButton();
  // The press is recorded and traced even though its link is not opened.
  EXPECT_TRUE(PlayerPrefsManager::NativeClicked());
  EXPECT_EQ(Count("open_url"), 1);  // not opened
  EXPECT_EQ(Count("houseads_click"), 2);
}

// The scheme has to stand at the very start, in upper or lower case, with something after it. A
// web address further into the text does not count, nor does a scheme on its own.
TEST(HouseAdNativeStoreAddressTest, AcceptsWebAndStoreSchemesOnly) {
  for (const char* link : {"https://play.google.com/store/apps/details?id=a", "HTTP://x.example",
                           "market://details?id=a", "itms-apps://itunes.apple.com/app/id1"})
    EXPECT_TRUE(HouseAdNative::IsStoreAddress(link)) << link;
  for (const char* link : {"", "https://", "file:///etc/passwd", "javascript:alert(1)",
                           "store http://x", "mailto:a@b.c", "-a https://x"})
    EXPECT_FALSE(HouseAdNative::IsStoreAddress(link)) << link;
}

}  // namespace
}  // namespace rs
