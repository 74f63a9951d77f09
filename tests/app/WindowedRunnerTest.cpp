// The runner with its window, under a private Xvfb large enough for the 1080x1920 screen at
// scale 1: the title as drawn, a scripted click played as it is headless, and the faults of the
// screenshot options and of a missing display.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/RunnerProcess.h"

#include "tests/support/WindowSuite.h"

namespace rs::test {
namespace {

namespace fs = std::filesystem;

using Result = RunnerResult;

fs::path Temp(const std::string& name) {
  return fs::temp_directory_path() / ("rs-window-" + std::to_string(getpid()) + "-" + name);
}

/// An image read back from a PNG file, RGBA, top row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  static Picture Load(const fs::path& path) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return picture;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!converted) return picture;
    picture.width = converted->w;
    picture.height = converted->h;
    for (int y = 0; y < converted->h; ++y) {
      const auto* row = static_cast<const uint8_t*>(converted->pixels) + y * converted->pitch;
      picture.rgba.insert(picture.rgba.end(), row, row + converted->w * 4);
    }
    SDL_FreeSurface(converted);
    return picture;
  }
  const uint8_t* At(int x, int row) const {
    return &rgba[(static_cast<size_t>(row) * width + x) * 4];
  }
  bool IsWhite(int x, int row) const {
    const uint8_t* p = At(x, row);
    return p[0] > 240 && p[1] > 240 && p[2] > 240;
  }
};

/// Where the default stage's layout puts a label of the title screen: its rectangle in pixel
/// rows from the top of a 1080x1920 screen (the canvas scales by 1 there), read from the scene.
struct LabelBox {
  float left, right, top, bottom;
};

LabelBox TitleScreenLabel(const std::string& name) {
  const auto scene = nlohmann::json::parse(ReadFile("assets/scenes/main.json"));
  auto child = [](const nlohmann::json& parent, const std::string& childName) {
    for (const auto& c : parent.at("children"))
      if (c.value("name", "") == childName) return c;
    throw std::runtime_error("no " + childName);
  };
  nlohmann::json node;
  for (const auto& o : scene.at("objects"))
    if (o.value("name", "") == "MainScene") node = o;
  for (const char* step : {"MainUI", "Canvas", "TitleScreen"}) node = child(node, step);
  const auto rect = child(node, name).at("rect");
  // Anchored at a point: the size is the size delta, placed about the pivot.
  const float x =
      rect["anchorMin"][0].get<float>() * 1080 + rect["anchoredPosition"][0].get<float>();
  const float y =
      rect["anchorMin"][1].get<float>() * 1920 + rect["anchoredPosition"][1].get<float>();
  const float w = rect["sizeDelta"][0], h = rect["sizeDelta"][1];
  const float px = rect["pivot"][0], py = rect["pivot"][1];
  return {x - w * px, x + w * (1 - px), 1920 - (y + h * (1 - py)), 1920 - (y - h * py)};
}

class WindowedRunnerTest : public WindowSuite {};

constexpr const char* kSteps = "--scene assets/scenes/main.json --dt 0.0166667 ";
/// The first frame after the start-up logo's two seconds, when the title takes presses.
constexpr int kTitleFrame = 130;

TEST_F(WindowedRunnerTest, TheTitleIsDrawnWhereTheLayoutPutsIt) {
  const fs::path shot = Temp("title.png");
  Result r = RunRunner(std::string(kSteps) + "--screenshot " + shot.string() +
                       " --screenshot-frame " + std::to_string(kTitleFrame));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["frames"], kTitleFrame);
  const Picture picture = Picture::Load(shot);
  ASSERT_EQ(picture.width, 1080);
  ASSERT_EQ(picture.height, 1920);

  // Not blank: the sky above, many colours below it.
  const uint8_t* sky = picture.At(540, 20);
  EXPECT_GT(sky[2], sky[0] + 20) << "a blue sky";
  std::vector<bool> seen(1 << 15);
  int colours = 0;
  for (size_t i = 0; i < picture.rgba.size(); i += 4) {
    const size_t key =
        (picture.rgba[i] >> 3) << 10 | (picture.rgba[i + 1] >> 3) << 5 | (picture.rgba[i + 2] >> 3);
    if (!seen[key]) ++colours, seen[key] = true;
  }
  EXPECT_GT(colours, 40);

  // Every white pixel lies in one of the two labels; the title's glyphs fill its middle.
  const LabelBox title = TitleScreenLabel("Title");
  const LabelBox hint = TitleScreenLabel("Hint");
  int titleWhite = 0, hintWhite = 0, strayWhite = 0;
  float minX = 1e9f, maxX = -1e9f, minRow = 1e9f, maxRow = -1e9f;
  for (int row = 0; row < picture.height; ++row)
    for (int x = 0; x < picture.width; ++x) {
      if (!picture.IsWhite(x, row)) continue;
      auto inside = [&](const LabelBox& b) {
        return x >= b.left && x < b.right && row >= b.top && row < b.bottom;
      };
      if (inside(title)) {
        ++titleWhite;
        minX = std::min(minX, float(x)), maxX = std::max(maxX, float(x));
        minRow = std::min(minRow, float(row)), maxRow = std::max(maxRow, float(row));
      } else if (inside(hint)) {
        ++hintWhite;
      } else {
        ++strayWhite;
      }
    }
  EXPECT_GT(titleWhite, 10000);
  EXPECT_GT(hintWhite, 2000);
  EXPECT_EQ(strayWhite, 0);
  EXPECT_NEAR((minX + maxX) / 2, (title.left + title.right) / 2, 12) << "centred across";
  EXPECT_NEAR((minRow + maxRow) / 2, (title.top + title.bottom) / 2, 30) << "centred down";
  EXPECT_GT(maxX - minX, 0.7f * (title.right - title.left)) << "the whole title, wide";
}

TEST_F(WindowedRunnerTest, AScriptedClickOnTheTitlePlaysAsItDoesHeadless) {
  const fs::path script = Temp("click.json");
  std::ofstream(script) << R"({"events": [{"frame": 135, "tap": [540, 960]},
                                          {"frame": 220, "tap": [600, 900]}]})";
  const std::string common =
      std::string(kSteps) + "--frames 250 --seed 3 --input " + script.string() + " --trace ";
  const fs::path windowed = Temp("windowed.jsonl"), headless = Temp("headless.jsonl");
  Result w = RunRunner(common + windowed.string());
  Result h = RunRunner("--headless " + common + headless.string());
  ASSERT_EQ(w.status, 0) << w.err;
  ASSERT_EQ(h.status, 0) << h.err;
  const std::string trace = ReadFile(windowed);
  EXPECT_NE(trace.find(R"("ev":"screen","name":"TitleScreen","shown":false)"), std::string::npos)
      << trace;
  EXPECT_NE(trace.find(R"("ev":"activate","unit":"Player")"), std::string::npos);
  EXPECT_NE(trace.find(R"("ev":"shot")"), std::string::npos);
  EXPECT_EQ(trace, ReadFile(headless));
  EXPECT_EQ(w.out, h.out);
}

// A 3D view drawn at half scale still shows the stage, under the interface drawn as at full
// scale: the title's white glyphs are the same pixels.
TEST_F(WindowedRunnerTest, AtHalfRenderScaleTheStageShowsUnderTheSameFullSizeInterface) {
  std::vector<Picture> pictures;
  for (const char* scale : {"1", "0.5"}) {
    const fs::path shot = Temp(std::string("title-at-") + scale + ".png");
    Result r = RunRunner(std::string(kSteps) + "--render-scale " + scale + " --screenshot " +
                         shot.string() + " --screenshot-frame " + std::to_string(kTitleFrame));
    ASSERT_EQ(r.status, 0) << r.err;
    pictures.push_back(Picture::Load(shot));
    ASSERT_EQ(pictures.back().width, 1080);
    ASSERT_EQ(pictures.back().height, 1920);
  }
  const Picture& full = pictures[0];
  const Picture& half = pictures[1];
  const uint8_t* sky = half.At(540, 20);
  EXPECT_GT(sky[2], sky[0] + 20) << "a blue sky";
  const LabelBox title = TitleScreenLabel("Title");
  int white = 0, differentWhite = 0, differentElsewhere = 0;
  for (int row = 0; row < full.height; ++row)
    for (int x = 0; x < full.width; ++x) {
      const bool inTitle =
          x >= title.left && x < title.right && row >= title.top && row < title.bottom;
      if (inTitle) {
        white += full.IsWhite(x, row);
        differentWhite += full.IsWhite(x, row) != half.IsWhite(x, row);
      } else {
        differentElsewhere += !std::equal(full.At(x, row), full.At(x, row) + 3, half.At(x, row));
      }
    }
  EXPECT_GT(white, 10000);
  EXPECT_EQ(differentWhite, 0);
  EXPECT_GT(differentElsewhere, 1000) << "the stage is drawn at another scale";
}

// --frame-stats adds a line of what each 60 frames cost, with the 3D view's scale, and
// leaves every other line as a headless run writes it.
TEST_F(WindowedRunnerTest, FrameStatsAreAddedToTheTraceBesideTheHeadlessRunsLines) {
  const std::string common = std::string(kSteps) + "--frames 130 --seed 3 --trace ";
  const fs::path windowed = Temp("stats.jsonl"), headless = Temp("no-stats.jsonl");
  Result w = RunRunner(common + windowed.string() + " --frame-stats --render-scale 0.75");
  Result h = RunRunner("--headless " + common + headless.string());
  ASSERT_EQ(w.status, 0) << w.err;
  ASSERT_EQ(h.status, 0) << h.err;
  std::istringstream lines(ReadFile(windowed));
  std::string others;
  std::vector<nlohmann::json> stats;
  for (std::string line; std::getline(lines, line);) {
    if (line.find(R"("ev":"frame_stats")") == std::string::npos) {
      others += line + "\n";
      continue;
    }
    stats.push_back(nlohmann::json::parse(line));
  }
  EXPECT_EQ(others, ReadFile(headless));
  ASSERT_EQ(stats.size(), 2u);
  EXPECT_EQ(stats[0]["frame"], 60);
  EXPECT_EQ(stats[1]["frame"], 120);
  for (const auto& s : stats) {
    EXPECT_EQ(s["frames"], 60);
    EXPECT_EQ(s["render_scale"], 0.75);
    EXPECT_GT(s["median_ms"].get<double>(), 0);
    EXPECT_GE(s["max_ms"].get<double>(), s["median_ms"].get<double>());
  }
}

// The start-up log names its phases on standard error up to the first frame's present, in
// order, and leaves standard output and the trace as they are without it.
TEST_F(WindowedRunnerTest, TheStartUpLogGoesToStandardErrorAlone) {
  const fs::path logged = Temp("logged.jsonl"), plain = Temp("plain.jsonl");
  const std::string common = std::string(kSteps) + "--frames 3 --trace ";
  Result withLog = RunRunner(common + logged.string(), "env RS_STARTUP_LOG=1");
  Result without = RunRunner(common + plain.string());
  ASSERT_EQ(withLog.status, 0) << withLog.err;
  ASSERT_EQ(without.status, 0) << without.err;
  EXPECT_EQ(withLog.out, without.out);
  EXPECT_EQ(ReadFile(logged), ReadFile(plain));
  EXPECT_EQ(without.err.find("start-up:"), std::string::npos);
  size_t at = 0;
  for (const char* phase :
       {"start-up: libraries loaded, main entered: ", "start-up: SDL video: ",
        "start-up: GL context: ", "start-up: scene loaded and awake: ",
        "start-up: first frame: drawing: ", "start-up: first frame: presented: "}) {
    at = withLog.err.find(phase, at);
    ASSERT_NE(at, std::string::npos) << phase << " in order in\n" << withLog.err;
  }
  // The log ends with the first frame.
  EXPECT_EQ(withLog.err.find("start-up:", withLog.err.find('\n', at)), std::string::npos)
      << withLog.err;
}

// The frame of a shot shows the muzzle flash, drawn as particles in its own orange: the same
// frame without the shot has none of it.
TEST_F(WindowedRunnerTest, AMuzzleFlashIsDrawnOnTheFrameOfAShot) {
  constexpr int kShotFrame = 200;
  auto drawFrame = [](const std::string& name, bool shoot) {
    const fs::path script = Temp(name + ".json"), shot = Temp(name + ".png");
    std::ofstream(script) << R"({"events": [{"frame": 135, "tap": [540, 960]})"
                          << (shoot ? R"(, {"frame": 200, "tap": [540, 960]})" : "") << "]}";
    Result r = RunRunner(std::string(kSteps) + "--input " + script.string() + " --screenshot " +
                         shot.string() + " --screenshot-frame " + std::to_string(kShotFrame));
    EXPECT_EQ(r.status, 0) << r.err;
    return Picture::Load(shot);
  };
  auto flashPixels = [](const Picture& p) {
    int n = 0;
    for (size_t i = 0; i < p.rgba.size(); i += 4)
      n += p.rgba[i] > 225 && p.rgba[i + 1] > 130 && p.rgba[i + 1] < 215 && p.rgba[i + 2] < 110;
    return n;
  };
  const Picture withShot = drawFrame("flash", true);
  const Picture withoutShot = drawFrame("no-flash", false);
  ASSERT_EQ(withShot.width, 1080);
  ASSERT_EQ(withoutShot.width, 1080);
  EXPECT_GT(flashPixels(withShot), 400);
  EXPECT_LT(flashPixels(withoutShot), 20);
}

/// A runner-kind enemy in profile, its animator in the run cycle, and nothing else on a black
/// background.
fs::path RunCycleScene() {
  const fs::path dir = Temp("run-cycle");
  fs::create_directories(dir);
  fs::copy_file("assets/scenes/templates/enemy-runner.json", dir / "enemy-runner.json",
                fs::copy_options::overwrite_existing);
  std::ofstream(dir / "scene.json") << R"({"format": 1,
    "templates": {"Runner": {"file": "enemy-runner.json"}},
    "objects": [
      {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 1, -4.5]},
       "components": [{"type": "Camera", "fieldOfView": 40, "backgroundColor": "#000000"}]},
      {"name": "Sun", "components": [{"type": "WorldLighting", "fog": false,
        "skyTopColor": "#000000", "skyHorizonColor": "#000000"}]},
      {"instance": "Runner", "name": "Runner", "transform": {"rotation": [0, 90, 0]},
       "overrides": {"Animator": {"defaultState": "Run"}}}]})";
  return dir / "scene.json";
}

TEST_F(WindowedRunnerTest, TheFiguresLimbsMoveThroughTheRunCycle) {
  const fs::path scene = RunCycleScene();
  // The start of the half-second cycle, legs passing each other, then a quarter into it,
  // in full stride.
  std::vector<Picture> frames;
  for (int frame : {30, 38}) {
    const fs::path shot = Temp("run-" + std::to_string(frame) + ".png");
    Result r =
        RunRunner("--scene " + scene.string() + " --size 360x640 --dt 0.0166667 " +
                  "--screenshot " + shot.string() + " --screenshot-frame " + std::to_string(frame));
    ASSERT_EQ(r.status, 0) << r.err;
    frames.push_back(Picture::Load(shot));
    ASSERT_EQ(frames.back().width, 360);
  }
  // How far apart the drawn pixels lie across the rows of the lower legs.
  auto stride = [](const Picture& p) {
    int left = p.width, right = -1;
    for (int row = 420; row < 480; ++row)
      for (int x = 0; x < p.width; ++x)
        if (const uint8_t* c = p.At(x, row); c[0] + c[1] + c[2] > 30)
          left = std::min(left, x), right = std::max(right, x);
    return right - left;
  };
  const int together = stride(frames[0]), apart = stride(frames[1]);
  EXPECT_GT(together, 20) << "the legs are drawn";
  EXPECT_GT(apart, together + 80) << "and swing apart";
}

struct BadRun {
  const char* name;
  const char* args;  // {} stands for a file in the temporary folder
  int status;
  const char* error;
};
void PrintTo(const BadRun& c, std::ostream* os) { *os << c.name; }

class WindowedRunnerFaultTest : public WindowedRunnerTest,
                                public ::testing::WithParamInterface<BadRun> {};

TEST_P(WindowedRunnerFaultTest, EndsWithAClearErrorAndNoFile) {
  const fs::path shot = Temp(std::string(GetParam().name) + ".png");
  std::string args = GetParam().args;
  if (const auto at = args.find("{}"); at != std::string::npos) args.replace(at, 2, shot.string());
  const std::string name = GetParam().name;
  const std::string environment = name == "NoDisplay"     ? "env -u DISPLAY"
                                  : name == "DeadDisplay" ? "env DISPLAY=:65000"
                                                          : "";
  Result r = RunRunner(std::string(kSteps) + args, environment);
  EXPECT_EQ(r.status, GetParam().status) << r.err;
  EXPECT_NE(r.err.find(GetParam().error), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_FALSE(fs::exists(shot));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WindowedRunnerFaultTest,
    ::testing::Values(
        BadRun{"Headless", "--headless --screenshot {}", 2, "excludes"},
        BadRun{"NoFolder", "--screenshot /nonexistent-rs/shot.png", 2,
               "--screenshot: no folder /nonexistent-rs"},
        BadRun{"FrameZero", "--screenshot {} --screenshot-frame 0", 2, "--screenshot-frame"},
        BadRun{"EndsFirst", "--frames 4 --screenshot {} --screenshot-frame 10", 1,
               "before the screenshot frame 10"},
        BadRun{"NoDisplay", "--frames 4 --screenshot {}", 1, "cannot open the window: no display"},
        BadRun{"DeadDisplay", "--frames 4 --screenshot {}", 1, "cannot open the window"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rs::test
