// The runner's tools for level designers, in the window under a private Xvfb: a recorded
// session replayed headless, contact sheets of a run, and a stage reloaded from its files.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/RunnerProcess.h"
#include "tests/support/WindowSuite.h"

namespace rs::test {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own for whatever the runner is told to write. The tests
// start the runner as a separate process with command line options, then judge it by its exit
// status, its two output streams and the traces and pictures left in that folder. One test keeps a
// runner going in the background and edits its scene file meanwhile, so there the order is to wait
// for a message or a newer picture before each next step.
class DesignerToolsTest : public WindowSuite {
 protected:
  void SetUp() override {
    WindowSuite::SetUp();
    // A fatal assertion in the base class's SetUp only returns from that function, so without this
    // check the set-up would carry on here.
    if (HasFatalFailure()) return;
    // A parameterised test's name holds a "/": one folder all the same.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // "ReplaysHeadlessIntoTheSameTrace/WithSound" becomes
    // "ReplaysHeadlessIntoTheSameTrace-WithSound"; left alone, the slash would make a nested
    // folder whose parent TearDown leaves behind.
    std::replace(name.begin(), name.end(), '/', '-');
    dir = fs::temp_directory_path() / ("rs-designer-" + std::to_string(getpid()) + "-" + name);
    // Process ids get used again, so a folder of this name may remain from a run that was cut
    // short; old pictures in it would upset the tests that list files.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // GoogleTest calls this even when SetUp returned early; `dir` is then still empty and there is
  // nothing to remove.
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

// The trailing space lets the next option be appended directly.
constexpr const char* kScene = "--scene assets/scenes/main.json ";

/// The audio driver the window is given: a working one, and one SDL does not have, as on a
/// machine without a sound device.
class RecordedSessionTest : public DesignerToolsTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(RecordedSessionTest, ReplaysHeadlessIntoTheSameTrace) {
  const std::string driver = GetParam();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the runner reads it.
  std::ofstream(dir / "clicks.json") << R"({"events": [{"frame": 135, "tap": [540, 960]},
                                                     {"frame": 180, "down": [600, 900]},
                                                     {"frame": 190, "move": [620, 880]},
                                                     {"frame": 200, "up": [620, 880]},
                                                     {"frame": 220, "tap": [600, 900]}]})";
  // The window measures its own frames: the recording keeps each frame's time.
  const RunnerResult played =
      RunRunner(std::string(kScene) + "--frames 250 --seed 3 --input " +
                    (dir / "clicks.json").string() + " --record " +
                    (dir / "session.json").string() + " --trace " + (dir / "played.jsonl").string(),
                "SDL_AUDIODRIVER=" + driver);
  ASSERT_EQ(played.status, 0) << played.err;
  // Position 0 means the message must open the error output when the driver is unknown, while npos
  // means it must not appear at all with the dummy driver. Either way the run has to exit with 0.
  EXPECT_EQ(played.err.find("railstrike: no sound ("), driver == "dummy" ? std::string::npos : 0)
      << played.err;
  // No --frames is given here, so the length of the replay has to come from the recorded session.
  // The seed is passed again to match the first run.
  const RunnerResult replayed =
      RunRunner("--headless " + std::string(kScene) + "--seed 3 --input " +
                (dir / "session.json").string() + " --trace " + (dir / "replayed.jsonl").string());
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  const std::string trace = ReadFile(dir / "played.jsonl");
  // Two traces in which nothing happened would also be equal, so at least one shot is required
  // first.
  EXPECT_NE(trace.find(R"("ev":"shot")"), std::string::npos) << trace;
  EXPECT_EQ(trace, ReadFile(dir / "replayed.jsonl"));
  EXPECT_EQ(played.out, replayed.out) << "the replay runs the session's 250 frames";
}

INSTANTIATE_TEST_SUITE_P(AudioDrivers, RecordedSessionTest, ::testing::Values("dummy", "none-such"),
                         [](const auto& info) {
                           // The parameter is a char pointer, so it is made a string to compare
                           // text and not addresses. The returned names avoid "none-such" itself,
                           // because GoogleTest allows no hyphen in a test name.
                           return std::string(info.param) == "dummy" ? "WithSound"
                                                                     : "WithoutASoundDevice";
                         });

// Against a 1280x1024 display, 1080x1920 is too tall and 1920x1080 is too wide as well as too
// tall.
TEST_F(DesignerToolsTest, PicturesHaveTheScreensSizeOnADesktopSmallerThanIt) {
  XvfbServer small("1280x1024x24");
  ASSERT_FALSE(small.Display().empty()) << small.Error();
  small.Use();
  // A destructor does the switch back so that it also happens when an ASSERT leaves the test
  // early. Declared after `small`, it runs before that server is destroyed.
  struct BackToTheSuitesServer {
    ~BackToTheSuitesServer() { server->Use(); }
  } restore;
  for (const auto& [size, width, height] :
       {std::tuple{"1080x1920", 1080, 1920}, std::tuple{"1920x1080", 1920, 1080}}) {
    SCOPED_TRACE(size);
    // The contact sheet's folder is made, its parent too.
    const fs::path sheet = dir / size / "sheet";
    const RunnerResult r =
        RunRunner(std::string(kScene) + "--size " + size + " --dt 0.0166667 --screenshot " +
                  (dir / "shot.png").string() + " --screenshot-frame 2 --screenshot-every 1 " +
                  sheet.string());
    ASSERT_EQ(r.status, 0) << r.err;
    // Both passes write the same shot.png; a file left by the first pass would fail the second,
    // whose width and height are swapped.
    EXPECT_EQ(PictureSize(dir / "shot.png"), std::pair(width, height));
    EXPECT_EQ(PictureSize(sheet / "frame-000001.png"), std::pair(width, height));
    EXPECT_EQ(PictureSize(sheet / "frame-000002.png"), std::pair(width, height));
  }
}

TEST_F(DesignerToolsTest, AutoplayStaysOnTheEndScreenUntilALaterScreenshotFrame) {
  // The run is won at about frame 315 at this step.
  const RunnerResult r =
      RunRunner(std::string(kScene) + "--size 360x640 --dt 0.05 --autoplay --screenshot " +
                (dir / "end.png").string() + " --screenshot-frame 400 --trace " +
                (dir / "trace.jsonl").string());
  ASSERT_EQ(r.status, 0) << r.err;
  // The comma after 400 ends the number, so 4000 would not match. Frame 400 is about 85 frames
  // past the win, so the run did not stop when it was won.
  EXPECT_NE(r.out.find(R"("outcome":"won","frames":400,)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"("runs":1})"), std::string::npos) << r.out;
  EXPECT_EQ(PictureSize(dir / "end.png"), std::pair(360, 640));
  const std::string trace = ReadFile(dir / "trace.jsonl");
  const std::string won = R"("ev":"screen","name":"WinScreen","shown":true})";
  ASSERT_NE(trace.find(won), std::string::npos) << trace;
  // The search starts just behind the win event, so that event does not count as a later change.
  EXPECT_EQ(trace.find(R"("ev":"screen")", trace.find(won) + won.size()), std::string::npos)
      << "no screen changes after the win";
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  // Pictures being written have a temporary name of their own.
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".png") names.push_back(entry.path().filename());
  // Directory order is unspecified. The zero-padded numbers make text order the frame order:
  // frame-000005 comes before frame-000010.
  std::sort(names.begin(), names.end());
  return names;
}

// With 7 frames and a picture every 3, frames 3 and 6 are due; the last frame gets none of its
// own.
TEST_F(DesignerToolsTest, EveryNthFrameIsWrittenAsAPicture) {
  fs::create_directories(dir / "sheet");
  const RunnerResult r = RunRunner(std::string(kScene) + "--dt 0.0166667 --frames 7 " +
                                   "--screenshot-every 3 " + (dir / "sheet").string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(FilesIn(dir / "sheet"),
            (std::vector<std::string>{"frame-000003.png", "frame-000006.png"}));
  SDL_Surface* picture = IMG_Load((dir / "sheet" / "frame-000006.png").c_str());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->w, 1080);
  EXPECT_EQ(picture->h, 1920);
  SDL_FreeSurface(picture);
}

/// The newest picture of a contact sheet, waiting for one newer than `after`.
fs::path NextPicture(const fs::path& sheet, const std::string& after) {
  // Stays empty if the wait ends without a newer picture.
  fs::path newest;
  WaitFor([&] {
    const auto names = FilesIn(sheet);
    // Names are compared as text, so an empty `after` accepts the first picture of any number.
    if (names.empty() || names.back() <= after) return false;
    newest = sheet / names.back();
    return true;
  });
  return newest;
}

/// True when the top of the picture is the error banner's dark red.
bool ShowsTheErrorBanner(const fs::path& picture) {
  SDL_Surface* loaded = IMG_Load(picture.c_str());
  // A picture that cannot be loaded counts as showing no banner.
  if (!loaded) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  // Steps to the pixel at column 20, row 20. The pitch is a row's length in bytes, padding
  // included, and RGBA32 puts red, green, blue and alpha in that byte order on every machine.
  const auto* p = static_cast<const uint8_t*>(rgba->pixels) + 20 * rgba->pitch + 20 * 4;
  // Low green and blue are needed as well: a white pixel has plenty of red but is no banner.
  const bool red = p[0] > 100 && p[1] < 60 && p[2] < 60;
  SDL_FreeSurface(rgba);
  return red;
}

TEST_F(DesignerToolsTest, AWatchedStageReloadsAnEditAndOutlivesABrokenFile) {
  // The edits go to a copy, leaving the source assets untouched. The relative path means the test
  // must start in the folder that holds "assets".
  fs::copy("assets", dir / "assets", fs::copy_options::recursive);
  fs::create_directories(dir / "sheet");
  const fs::path scene = dir / "assets" / "scenes" / "main.json";
  const std::string good = ReadFile(scene);
  BackgroundRunner runner("--assets " + (dir / "assets").string() + " --data-dir " +
                              (dir / "data").string() + " --dt 0.0166667 --watch" +
                              " --screenshot-every 5 " + (dir / "sheet").string(),
                          dir);
  const fs::path first = NextPicture(dir / "sheet", "");
  ASSERT_FALSE(first.empty()) << runner.Err();
  EXPECT_FALSE(ShowsTheErrorBanner(first));

  // Edits land whole, as an editor's save does: the watcher never sees a half-written file.
  auto save = [&](const std::string& text) {
    const fs::path partial = dir / "scene.partial";
    std::ofstream(partial, std::ios::trunc) << text;
    // The rename replaces the scene in one step, which works only within one file system; hence
    // the partial file lies in `dir` too.
    fs::rename(partial, scene);
  };
  // Half of the text leaves the JSON's outer object unclosed, so it cannot parse.
  save(good.substr(0, good.size() / 2));
  ASSERT_TRUE(WaitFor([&] { return runner.Err().find("--watch: ") != std::string::npos; }));
  EXPECT_NE(runner.Err().find("main.json: line "), std::string::npos) << runner.Err();
  // The newest picture so far may have been drawn before the failed reload, so only a later one is
  // judged. The list is not empty, since a first picture was already awaited.
  const fs::path broken = NextPicture(dir / "sheet", FilesIn(dir / "sheet").back());
  EXPECT_TRUE(ShowsTheErrorBanner(broken)) << broken;

  // A stage that loads but could not be played is refused the same way.
  std::string pathless = good;
  const size_t name = pathless.find("\"PlayerPath\"");
  ASSERT_NE(name, std::string::npos);
  // 12 is the length of "PlayerPath" with its two quotes. The file remains valid JSON, and only
  // the name the stage looks for is gone.
  pathless.replace(name, 12, "\"PlayerRoad\"");
  save(pathless);
  ASSERT_TRUE(WaitFor([&] {
    return runner.Err().find("MainScene/World/Stage: stage has no direct child") !=
           std::string::npos;
  })) << runner.Err();

  save(good);
  ASSERT_TRUE(WaitFor([&] { return runner.Err().find("--watch: reloaded") != std::string::npos; }))
      << runner.Err();
  // Again a picture newer than those present at the reload message, as earlier ones may still show
  // the banner.
  const fs::path mended = NextPicture(dir / "sheet", FilesIn(dir / "sheet").back());
  EXPECT_FALSE(ShowsTheErrorBanner(mended)) << mended;
  // The runner is stopped before its output file is searched for the summary.
  EXPECT_EQ(runner.Stop(), 0) << runner.Err();
  EXPECT_NE(ReadFile(dir / "out").find(R"("outcome")"), std::string::npos);
}

}  // namespace
}  // namespace rs::test
