/*
 * Runs the runner as a separate command and judges it from outside: exit status, standard output,
 * standard error, and the traces, preference databases and folders it leaves. A test typically
 * writes a scene or input script, passes its path on the command line, then compares the captured
 * text, often exactly. The statuses expected here follow one scheme: 0 for a run that did what was
 * asked, 1 for a run or check that failed, 2 for options or input that were refused. Paths such as
 * assets/scenes/main.json are relative, so the tests need a working directory that holds the
 * assets folder.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/storage/PreferenceStore.h"
#include "tests/support/RunnerProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using rs::test::ReadFile;
using rs::test::RunnerResult;
using rs::test::RunRunner;

using Result = RunnerResult;

// Trailing newlines are skipped first, so "a\nbc\n" gives end 3 and start 1, hence substr(2, 2),
// "bc". When no newline comes before the last line, start is npos and the unsigned subtraction end
// - npos wraps to end + 1, which is exactly the length from position 0. Empty text gives an empty
// string.
std::string LastLine(const std::string& text) {
  const auto end = text.find_last_not_of('\n');
  const auto start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

// Only forms the path; nothing is created or removed. The same name leads to the same file in
// every process that shares the temporary folder, so each use needs a name of its own.
fs::path Temp(const std::string& name) { return fs::temp_directory_path() / name; }

TEST(RunnerTest, SameSceneAndSeedGiveTheSameTraceByteForByte) {
  const std::string common =
      "--headless --scene assets/scenes/paths-demo.json --frames 600 --dt 0.0166666 --seed 7 ";
  // The two runs differ in nothing but the trace path, so a difference between the files can only
  // come from something the seed and the fixed time step do not control.
  Result a = RunRunner(common + "--trace " + Temp("rs-a.jsonl").string());
  Result b = RunRunner(common + "--trace " + Temp("rs-b.jsonl").string());
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  const std::string trace = ReadFile(Temp("rs-a.jsonl"));
  EXPECT_EQ(trace, ReadFile(Temp("rs-b.jsonl")));

  // Every unit is activated, reaches its path's end, and animates.
  for (const char* unit : {"Scout", "Runner", "Guard"}) {
    // The needle stops before the closing quote of the unit's name, so it matches by prefix. It
    // also relies on "unit" directly following "ev" in the written line; a change in the order of
    // keys would break the search though the JSON means the same.
    EXPECT_NE(trace.find(R"("ev":"activate","unit":")" + std::string(unit)), std::string::npos)
        << unit;
    EXPECT_NE(trace.find(R"("ev":"path_end","unit":")" + std::string(unit)), std::string::npos)
        << unit;
  }
  EXPECT_NE(trace.find(R"("param":"7")"), std::string::npos);  // an undefined animation value
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    // Parsing line by line proves that each event stands complete on its own line. parse throws on
    // malformed text, which GoogleTest reports as a failure of the test.
    auto event = nlohmann::json::parse(line);
    ASSERT_TRUE(event.contains("frame") && event.contains("t") && event.contains("ev")) << line;
  }

  // Taking the last line allows other output before the summary, but nothing after it.
  auto summary = nlohmann::json::parse(LastLine(a.out));
  EXPECT_EQ(summary["outcome"], "none");
  EXPECT_EQ(summary["frames"], 600);
}

// One refused scene. The name becomes part of both the file name and the test name, so it may hold
// only letters, digits and underscores. The expected error leaves out the file's path and the
// newline, which the test adds.
struct BadInput {
  const char* name;
  const char* scene;
  const char* expectedError;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class RunnerBadSceneTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(RunnerBadSceneTest, EndsWithOneLineNamingTheFileAndExitStatusTwo) {
  const fs::path file = Temp(std::string("rs-bad-") + GetParam().name + ".json");
  // The stream is a temporary, destroyed at the end of the statement, so the scene is flushed and
  // closed before the runner opens it.
  std::ofstream(file) << GetParam().scene;
  Result r = RunRunner("--headless --frames 1 --scene " + file.string());
  EXPECT_EQ(r.status, 2);
  // Equality, not a search: a second line on standard error would fail the test too.
  EXPECT_EQ(r.err, file.string() + ": " + GetParam().expectedError + "\n");
}

// The expected text locates the fault by a path through the document:
// "/objects/0/components/0/type" is the "type" of the first component of the first object. An
// unknown field is named by its own key at the end of that path.
INSTANTIATE_TEST_SUITE_P(
    Scenes, RunnerBadSceneTest,
    ::testing::Values(
        BadInput{"UnknownType", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
                 "/objects/0/components/0/type: unknown component type \"Nope\""},
        BadInput{"UnknownField",
                 R"({"objects":[{"name":"A","components":[{"type":"Unit","speed":1}]}]})",
                 "/objects/0/components/0/speed: unknown field \"speed\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerTest, BadFilesOfEveryKindEndWithOneLineAndExitStatusTwo) {
  const fs::path dir = Temp("rs-bad-files-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path fifo = dir / "fifo.json";
  // Nothing ever writes to this pipe, so an ordinary open for reading would block for good. The
  // case passes only if the runner learns the kind of file before it waits on it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path huge = dir / "huge.json";
  std::ofstream(huge).close();
  // 64 << 20 is 67,108,864 bytes, so the file is one byte over the limit. Setting the size avoids
  // writing 64 MiB of content.
  fs::resize_file(huge, (std::uintmax_t{64} << 20) + 1);
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  };
  const std::string scene = write("scene.json", R"({"objects": [{"name": "A"}]})");
  // 1e400 is a well-formed JSON number but lies beyond the largest double, about 1.8e308, so it
  // must be reported as a range error and not become infinity.
  const std::string beyond = write("beyond.json", R"({"objects": [{"name": "A",
    "transform": {"position": [1e400, 0, 0]}}]})");
  const std::string script =
      write("beyond-input.json", R"({"events": [{"t": -1e400, "tap": [1, 1]}]})");
  // JSON's grammar lets a key occur twice, and parsers commonly keep one value silently. The
  // expected error shows that the runner must notice the repeat itself.
  const std::string twice =
      write("twice.json", R"({"events": [{"frame": 1, "tap": [1, 1], "tap": [2, 2]}]})");
  // 0xFF can never occur in UTF-8. It is the 17th byte: the object up to the space after the comma
  // takes 15, the opening quote of the key is the 16th, which gives the "column 17" expected
  // below.
  const std::string raw = write("raw.json", "{\"events\": [], \"\xFF\xFE\": 1}");
  struct Case {
    std::string args;
    std::string error;
  };
  // The cases for --input pair the faulty script with the valid scene.json, so the scene cannot be
  // the source of the error line. /dev/zero would never reach an end if it were read, so it has to
  // be refused by its kind.
  const Case cases[] = {
      {"--scene " + beyond,
       beyond + ": /objects/0/transform/position/0: number 1e400 is too large"},
      {"--scene /dev/zero", "/dev/zero: cannot read the file: it is not a regular file"},
      {"--scene " + fifo.string(),
       fifo.string() + ": cannot read the file: it is not a regular file"},
      {"--scene " + dir.string(), dir.string() + ": cannot read the file: it is a folder"},
      {"--scene " + huge.string(),
       huge.string() + ": cannot read the file: it is larger than 64 MiB"},
      {"--scene " + scene + " --input " + fifo.string(),
       fifo.string() + ": cannot read the file: it is not a regular file"},
      {"--scene " + scene + " --input " + script,
       script + ": /events/0/t: number -1e400 is too large"},
      {"--scene " + scene + " --input " + twice,
       twice + ": /events/0/tap: key \"tap\" is given twice"},
      // The bytes that are not UTF-8 are shown escaped, never raw.
      {"--scene " + scene + " --input " + raw,
       raw + ": line 1, column 17: syntax error while parsing object key - invalid string: "
             "ill-formed UTF-8 byte; expected string literal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = RunRunner("--headless --frames 1 " + c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.error + "\n");
  }
  fs::remove_all(dir);
}

TEST(RunnerTest, AutoplayWinsTheDefaultStageRunAfterRunUntilItsRunsHaveEnded) {
  // No --frames: the runs asked decide, not a frame count.
  Result r = RunRunner("--headless --scene assets/scenes/main.json --autoplay --runs 2");
  ASSERT_EQ(r.status, 0) << r.err;
  auto summary = nlohmann::json::parse(LastLine(r.out));
  EXPECT_EQ(summary["outcome"], "won");
  EXPECT_EQ(summary["runs"], 2);
  EXPECT_GE(summary["kills"], 18);
  // Only lower bounds are checked for kills and frames, so the stage can be retuned without
  // touching the test as long as both runs are won above them.
  EXPECT_GT(summary["frames"], 600);
}

TEST(RunnerTest, AutoplayOnAStageWhoseRunsNeverEndStopsAtItsCapAndFails) {
  // The demo of paths has no title to start a run from.
  Result capped = RunRunner("--headless --scene assets/scenes/paths-demo.json --autoplay --runs 2");
  // The cap is 100000 frames for each run asked, so --runs 2 gives 200000. Reaching it is a
  // failure, status 1, yet the summary is still written and shows the frames played.
  EXPECT_EQ(capped.status, 1);
  EXPECT_EQ(nlohmann::json::parse(LastLine(capped.out))["frames"], 200000);
  EXPECT_EQ(capped.err,
            "railstrike: --autoplay: 0 of 2 runs ended within 200000 frames, at most 100000 a run "
            "(--frames sets another limit)\n");
  // With --frames the limit is the one asked, as without --autoplay.
  Result limited =
      RunRunner("--headless --scene assets/scenes/paths-demo.json --autoplay --frames 50");
  // An explicit --frames replaces the cap, and ending there counts as success even though no run
  // has ended.
  EXPECT_EQ(limited.status, 0) << limited.err;
  EXPECT_EQ(nlohmann::json::parse(LastLine(limited.out))["frames"], 50);
}

TEST(RunnerTest, InputScriptIsFoundBelowTheAssetsFolderAsTheSceneIs) {
  const fs::path trace = Temp("rs-input-below.jsonl");
  // Both paths lack the leading "assets/", so from the working directory the other tests rely on
  // they resolve only below the assets folder.
  Result r = RunRunner(
      "--headless --scene scenes/ui-demo.json --input input/ui-demo-next.json "
      "--frames 10 --trace " +
      trace.string());
  ASSERT_EQ(r.status, 0) << r.err;
  // The click can come only from the script's tap, so finding it proves the script was located and
  // played, not merely accepted.
  EXPECT_NE(ReadFile(trace).find(R"("ev":"click","object":"NextButton")"), std::string::npos);
}

TEST(RunnerTest, CheckReportsAuthoringErrorsWithTheirObjectPaths) {
  Result clean = RunRunner("--headless --check --scene assets/scenes/main.json");
  EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
  // A scene without findings prints nothing at all; any output of the check means a problem.
  EXPECT_EQ(clean.out, "");

  const fs::path file = Temp("rs-check.json");
  // Each object carries its own faults: the stage lacks a PlayerPath child, the path has no
  // points, the enemy has neither path nor wall detector, and the hero names a template that
  // exists but holds no Bullet. Hero's hands are left unset as well.
  std::ofstream(file) << R"({"templates": {"Shot": {"name": "Shot"}},
    "objects": [
      {"name": "Stage", "components": [{"type": "Stage"}], "children": [
        {"name": "Path", "components": [{"type": "UnitPath"}]},
        {"name": "Grunt", "components": [{"type": "Enemy"}]}]},
      {"name": "Hero", "components": [{"type": "Player", "bullet": {"template": "Shot"}}]}]})";
  Result r = RunRunner("--headless --check --scene " + file.string());
  EXPECT_EQ(r.status, 1) << r.err;
  // Each line is searched for separately, so neither the order of the findings nor further ones
  // matter. Together they show that the check goes on after its first finding.
  for (const char* line :
       {"Stage: stage has no direct child \"PlayerPath\" with a UnitPath\n",
        "Stage/Path: path has no points\n", "Stage/Grunt: enemy has no path below it\n",
        "Stage/Grunt: enemy has no wall detector below its own object\n",
        "Hero: bullet template \"Shot\" has no Bullet\n", "Hero: Player.hands is not set\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\nin:\n" << r.out;
}

TEST(RunnerTest, CheckReportsReleaseFieldsThatFormNoDate) {
  // No --scene is given, so the default scene supplies the year, 2026. Month 4 and day 31 are each
  // in range alone; only together do they fail, because April has 30 days.
  Result r = RunRunner(
      "--headless --check --set PublishManager.releaseMonth=4 "
      "--set PublishManager.releaseDay=31");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "GameManager: PublishManager.releaseDay 31 is not a day of 2026-04 (1 to 30)\n");
}

/// The object of the default scene at `path` ("MainScene/World/Player"), by names; null when
/// there is none.
nlohmann::json* SceneObject(nlohmann::json& scene, const std::string& path) {
  nlohmann::json* list = &scene["objects"];
  nlohmann::json* found = nullptr;
  std::istringstream names(path);
  // operator[] on a non-const json adds a null under a missing "children" key, and a null iterates
  // as empty. A path that goes on below a leaf therefore finds nothing and returns null instead of
  // throwing.
  for (std::string name; std::getline(names, name, '/'); list = &(*found)["children"]) {
    found = nullptr;
    // There is no early exit, so among siblings of the same name the last one is taken. An object
    // without a name counts as named "".
    for (auto& object : *list)
      if (object.value("name", "") == name) found = &object;
    if (!found) return nullptr;
  }
  return found;
}

// A stage that would crash or stall the run is refused before its first frame with the line
// --check gives for it, exit status 2 and nothing stored; a --set that caused it is named.
TEST(RunnerTest, AnUnplayableStageIsRefusedAtLoadWithTheCheckLine) {
  rs::test::TempDir dir;
  // The edited scenes are written to the temporary folder, so the templates are copied to the same
  // place relative to them as they have beside main.json.
  fs::copy("assets/scenes/templates", dir.Path() / "templates");
  std::ifstream in("assets/scenes/main.json");
  const nlohmann::json original = nlohmann::json::parse(in);
  using Edit = void (*)(nlohmann::json&);
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below must capture nothing. Null leaves the scene
    // as it is, for cases whose fault comes from the command line.
    Edit edit;
    std::string args;
    std::string line;  // after the file's name, or the whole line for a --set
  };
  // The edits dereference what SceneObject returns, so renaming or moving one of these objects in
  // main.json means changing its path here. In the last case, both options are valid alone, but
  // February 2026 has 28 days, and the line names the option for the day.
  const Case cases[] = {
      {"NoPlayerPath",
       [](nlohmann::json& s) {
         (*SceneObject(s, "MainScene/World/Stage/PlayerPath"))["name"] = "P";
       },
       "", "MainScene/World/Stage: stage has no direct child \"PlayerPath\" with a UnitPath"},
      {"EnemyPathWithoutPoints",
       [](nlohmann::json& s) {
         (*SceneObject(s, "MainScene/World/Stage/Wave1/Rusher/OwnPath"))["children"] =
             nlohmann::json::array();
       },
       "", "MainScene/World/Stage/Wave1/Rusher/OwnPath: path has no points"},
      {"NoNextButton",
       [](nlohmann::json& s) {
         (*SceneObject(s, "MainScene/MainUI/Canvas/LoseScreen"))["components"][0]["nextButton"] =
             nullptr;
       },
       "", "MainScene/MainUI/Canvas/LoseScreen: LoseScreen.nextButton is not set"},
      {"SetHands", nullptr, "--set Player.hands=null",
       "--set Player.hands: MainScene/World/Player: Player.hands is not set"},
      {"SetMonth", nullptr, "--set PublishManager.releaseMonth=13",
       "--set PublishManager.releaseMonth: expected an integer from 1 to 12, got 13"},
      {"SetDay", nullptr, "--set PublishManager.releaseMonth=2 --set PublishManager.releaseDay=30",
       "--set PublishManager.releaseDay: GameManager: PublishManager.releaseDay 30 is not a day of "
       "2026-02 (1 to 28)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case edits a fresh copy, so one case's fault never reaches the next.
    nlohmann::json scene = original;
    if (c.edit) c.edit(scene);
    const fs::path file = dir.Path() / (std::string(c.name) + ".json");
    std::ofstream(file) << scene.dump();
    const fs::path data = dir.Path() / (std::string(c.name) + "-data");
    Result r = RunRunner("--headless --autoplay --frames 600 --scene " + file.string() +
                         " --data-dir " + data.string() + " " + c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    // An error in the scene is prefixed with the file's path; one caused by --set already begins
    // with the option and gets no file name.
    const std::string expected = c.args.empty() ? file.string() + ": " + c.line : c.line;
    EXPECT_EQ(LastLine(r.err), expected);
    EXPECT_EQ(r.out, "");
    // The preferences were opened and left as they were: no value stored.
    rs::PreferenceStore store(data / "prefs.sqlite3");
    // -1 is the fallback for a key that is not stored. A run that does start the preferences
    // manager stores 0, as the preferences tests show, so -1 proves the refusal came earlier.
    EXPECT_EQ(store.GetInt("FirstAccess", -1), -1);
  }
}

TEST(RunnerTest, ScriptedTapOnTheDemoButtonIsTracedAsAClickInItsReleaseFrame) {
  const fs::path script = Temp("rs-tap.json");
  // The tap is pressed in frame 5 and released in frame 6, where the click is expected. The time
  // in the trace is six steps of the float nearest 1/60, 0.01666666753590107, taken in double,
  // hence 0.10000000521540642 and not 0.1.
  std::ofstream(script) << R"({"events": [{"frame": 5, "tap": [540, 960]}]})";
  const fs::path trace = Temp("rs-tap.jsonl");
  Result r = RunRunner("--headless --scene assets/scenes/ui-demo.json --frames 10 --input " +
                       script.string() + " --trace " + trace.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(ReadFile(trace).find(
                R"({"frame":6,"t":0.10000000521540642,"ev":"click","object":"NextButton"})"),
            std::string::npos)
      << ReadFile(trace);
}

TEST(RunnerTest, BadOptionExitsTwo) {
  Result r = RunRunner("--frames notanumber");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "railstrike: --frames: expected a decimal integer from 0 to 100000000, got "
            "\"notanumber\"\n");
  EXPECT_EQ(r.out, "");
}

TEST(RunnerTest, FrameCountWithALeadingZeroIsDecimal) {
  // Read as octal, as C does with a leading zero, "010" would be 8 frames.
  Result r = RunRunner("--headless --scene assets/scenes/paths-demo.json --frames 010");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(LastLine(r.out))["frames"], 10);
}

// The status tells when the trace failed: 2 if it could not be opened, 1 if it opened but could
// not be written. The error omits the "railstrike: " prefix and the newline.
struct TraceFault {
  const char* name;
  const char* trace;
  int status;
  const char* error;
};
void PrintTo(const TraceFault& c, std::ostream* os) { *os << c.name; }

class RunnerTraceFaultTest : public ::testing::TestWithParam<TraceFault> {};

TEST_P(RunnerTraceFaultTest, EndsWithOneErrorLineAndNoSummary) {
  Result r = RunRunner(std::string("--headless --scene assets/scenes/paths-demo.json ") +
                       "--frames 600 --trace " + GetParam().trace);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_EQ(r.err, std::string("railstrike: ") + GetParam().error + "\n");
  EXPECT_EQ(r.out, "");
}

// /dev/full opens normally and fails each write with "No space left on device", so it reaches the
// write error without filling a disk. The ends of the messages are the system's own error texts,
// so they depend on its locale.
INSTANTIATE_TEST_SUITE_P(
    Traces, RunnerTraceFaultTest,
    ::testing::Values(
        TraceFault{"NoFolder", "/nonexistent-rs/t.jsonl", 2,
                   "--trace: cannot open /nonexistent-rs/t.jsonl: No such file or directory"},
        TraceFault{"Folder", "/tmp", 2, "--trace: cannot open /tmp: Is a directory"},
        TraceFault{"FullDisk", "/dev/full", 1,
                   "/dev/full: cannot write the trace: No space left on device"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerTest, SummaryThatCannotBeWrittenIsAFailure) {
  // RS_RUNNER selects the binary; without it the path is taken relative to the working directory.
  const char* runner = std::getenv("RS_RUNNER");
  const fs::path err = Temp("rs-summary-err.txt");
  const std::string command =
      std::string(runner ? runner : "build/bin/railstrike") +
      " --headless --scene assets/scenes/paths-demo.json --frames 2 --data-dir " +
      Temp("rs-summary-data").string() + " >/dev/full 2>" + err.string();
  const int raw = std::system(command.c_str());
  // std::system returns a wait status, not the exit code; on Linux an exit with 1 arrives as 256,
  // so the code must be extracted first.
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(ReadFile(err), "railstrike: cannot write the summary to standard output\n");
}

/// Publishing settings and the preferences manager, whose start ends the first access.
constexpr const char* kPrefsScene = R"({"objects":[
  {"name":"Publish","components":[{"type":"PublishManager","releaseYear":2020,"releaseMonth":5,
                                   "releaseDay":17,"releaseHour":9}]},
  {"name":"Prefs","components":[{"type":"PlayerPrefsManager"}]}]})";

TEST(RunnerPreferencesTest, StoredInTheXdgDataFolderOrInDataDir) {
  rs::test::TempDir dir;
  std::ofstream(dir / "scene.json") << kPrefsScene;
  const std::string run = "--headless --frames 2 --scene " + (dir / "scene.json").string();
  Result byXdg = RunRunner(run, "env XDG_DATA_HOME=" + (dir / "xdg").string());
  ASSERT_EQ(byXdg.status, 0) << byXdg.err;
  // The store is a temporary and is closed before the next run starts. Under XDG_DATA_HOME the
  // runner adds its own "railstrike" folder, while --data-dir is used exactly as given; in both
  // cases missing parent folders are created.
  EXPECT_EQ(rs::PreferenceStore(dir / "xdg/railstrike/prefs.sqlite3").GetInt("FirstAccess", -1), 0);
  Result byOption = RunRunner(run + " --data-dir " + (dir / "given/sub").string());
  ASSERT_EQ(byOption.status, 0) << byOption.err;
  EXPECT_EQ(rs::PreferenceStore(dir / "given/sub/prefs.sqlite3").GetInt("FirstAccess", -1), 0);
}

TEST(RunnerPreferencesTest, BadNowOrDataDirIsABadOptionOnOneLine) {
  rs::test::TempDir dir;
  std::ofstream(dir / "file") << "not a folder";
  // The three times fail for different reasons: 30 February does not exist, the second has no time
  // of day, the third is no date. The folder options point at a regular file, where no folder can
  // be made.
  for (const std::string& option :
       {std::string("--now 2027-02-30T10:00:00"), std::string("--now 2027-01-02"),
        std::string("--now tomorrow"), "--data-dir " + (dir / "file").string(),
        "--cache-dir " + (dir / "file").string()}) {
    Result r = RunRunner("--headless --frames 1 " + option);
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << option << ": " << r.err;
  }
  // The valid time shows that --now itself is accepted, so the failures above are due to their
  // values.
  Result good = RunRunner("--headless --frames 1 --now 2027-01-02T10:00:00");
  EXPECT_EQ(good.status, 0) << good.err;
}

TEST(RunnerCacheFolderTest, MadeInTheXdgCacheFolderOrAtCacheDirButNotByCheck) {
  rs::test::TempDir dir;
  const std::string run = "--headless --frames 1";
  Result byXdg = RunRunner(run, "env XDG_CACHE_HOME=" + (dir / "xdg").string());
  ASSERT_EQ(byXdg.status, 0) << byXdg.err;
  EXPECT_TRUE(fs::is_directory(dir / "xdg/railstrike"));
  Result byOption = RunRunner(run + " --cache-dir " + (dir / "given/sub").string());
  ASSERT_EQ(byOption.status, 0) << byOption.err;
  EXPECT_TRUE(fs::is_directory(dir / "given/sub"));
  // The folder is absent before the run, so its absence afterwards shows that --check creates
  // none.
  Result check = RunRunner("--check --cache-dir " + (dir / "checked").string());
  EXPECT_FALSE(fs::exists(dir / "checked")) << check.err;
}

}  // namespace

namespace {

TEST(RunnerLogTest, LinesRaisedWhileTheStageIsMadeReachTheTraceInTheOneFormat) {
  rs::test::TempDir dir;
  // An SQLite database starts with a fixed header, which this text lacks, so opening it as one
  // fails. The run must still succeed and only log the damage.
  std::ofstream(dir / "prefs.sqlite3") << "not a database";
  Result r = RunRunner("--headless --frames 1 --data-dir " + dir.Path().string() + " --trace " +
                       (dir / "t.jsonl").string());
  ASSERT_EQ(r.status, 0) << r.err;
  // The damaged file is reported as the stage is made, before the scene loads.
  std::istringstream lines(ReadFile(dir / "t.jsonl"));
  std::string first;
  // The error has to be the very first line of the trace, so the trace must already be receiving
  // log lines when the preferences are opened.
  ASSERT_TRUE(std::getline(lines, first));
  const nlohmann::json event = nlohmann::json::parse(first);
  EXPECT_EQ(event["frame"], 0);
  EXPECT_EQ(event["ev"], "log");
  EXPECT_EQ(event["level"], "error");
  const std::string text = event["text"];
  EXPECT_NE(text.find("is damaged"), std::string::npos) << text;
  // Standard error prints the same line as every later one: "error: TEXT".
  EXPECT_EQ(r.err, "error: " + text + "\n");
}

TEST(RunnerTest, AMissingSceneIsNamedAsTypedWithThePlaceBelowTheAssetsTried) {
  const std::string given = "assets/scenes/no-such-stage.json";
  Result r = RunRunner("--headless --frames 1 --scene " + given);
  EXPECT_EQ(r.status, 2);
  // The given path already starts with "assets/", so the second place tried contains that folder
  // twice: RS_SOURCE_DIR/assets/assets/scenes/no-such-stage.json.
  EXPECT_EQ(r.err, given +
                       ": no such file here or below the assets folder (" RS_SOURCE_DIR "/assets/" +
                       given + ")\n");
  // An absolute path has no other place to be looked for.
  r = RunRunner("--headless --frames 1 --scene /nonexistent-rs/stage.json");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "/nonexistent-rs/stage.json: no such file\n");
}

}  // namespace
