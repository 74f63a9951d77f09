// Every runner command the README shows in a shell block does what its comment says: each is read
// from the README as it stands, run (the window's under a private Xvfb, given an end), and checked
// against what its options and its comment promise.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/RunnerProcess.h"
#include "tests/support/WindowSuite.h"

namespace rs::test {
namespace {

namespace fs = std::filesystem;

/// One runner command of the README: its options as written, and the comment after it. A
/// comment ending in ":" goes on in the next command (`# play; then replay it headless:`).
struct ReadmeCommand {
  std::string args;
  std::vector<std::string> words;
  std::string comment;

  bool Has(const std::string& option) const {
    return std::find(words.begin(), words.end(), option) != words.end();
  }
  /// The word after `option`; empty when the option is not given.
  std::string Value(const std::string& option, size_t after = 1) const {
    const auto it = std::find(words.begin(), words.end(), option);
    return it == words.end() || std::distance(it, words.end()) <= static_cast<ptrdiff_t>(after)
               ? std::string()
               : *(it + static_cast<ptrdiff_t>(after));
  }
  bool Windowed() const {
    return !Has("--headless") && !Has("--check") && !Has("--help") && !Has("--version");
  }
};

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

/// The program of a shell line is the runner when it is `railstrike` or a path ending in it
/// (`build/bin/railstrike`, `$HOME/railstrike/bin/railstrike`).
bool IsRunner(const std::string& program) {
  return program == "railstrike" ||
         (program.size() > 11 && program.compare(program.size() - 11, 11, "/railstrike") == 0);
}

/// The runner commands of the README's shell blocks, in order.
std::vector<ReadmeCommand> ReadmeCommands() {
  std::ifstream in(fs::path(RS_SOURCE_DIR) / "README.md");
  std::vector<ReadmeCommand> commands;
  bool inShell = false;
  bool inOther = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("```", 0) == 0) {
      const std::string language = line.substr(3);
      if (inShell || inOther) {
        inShell = inOther = false;
      } else if (language == "sh" || language == "bash" || language == "shell" ||
                 language == "console") {
        inShell = true;
      } else {
        inOther = true;
      }
      continue;
    }
    if (!inShell) continue;
    const size_t hash = line.find(" #");
    const std::string code = line.substr(0, hash);
    std::vector<std::string> words = Words(code);
    if (!words.empty() && words[0] == "$") words.erase(words.begin());
    if (words.empty() || !IsRunner(words[0])) continue;
    ReadmeCommand command;
    command.words.assign(words.begin() + 1, words.end());
    for (const auto& word : command.words) command.args += word + " ";
    if (hash != std::string::npos)
      command.comment = line.substr(line.find_first_not_of(" #", hash));
    commands.push_back(std::move(command));
  }
  return commands;
}

/// "three times" in a comment as 3; nothing when it names no count.
std::optional<int> TimesPromised(const std::string& comment) {
  static const std::map<std::string, int> counts{
      {"once", 1}, {"twice", 2}, {"two", 2},   {"three", 3}, {"four", 4}, {"five", 5},
      {"six", 6},  {"seven", 7}, {"eight", 8}, {"nine", 9},  {"ten", 10}, {"one", 1}};
  std::smatch match;
  if (std::regex_search(comment, match, std::regex(R"(\b(\w+) times\b)"))) {
    const std::string word = match[1];
    if (counts.count(word)) return counts.at(word);
    if (std::all_of(word.begin(), word.end(), ::isdigit)) return std::stoi(word);
  }
  for (const char* word : {"once", "twice"})
    if (std::regex_search(comment, std::regex(std::string(R"(\b)") + word + R"(\b)")))
      return counts.at(word);
  return std::nullopt;
}

/// The exit status a comment promises ("exit status 2", "exits 2"); nothing when it names none
/// or names it only on a condition ("exit 1 when found").
std::optional<int> ExitPromised(const std::string& comment) {
  std::smatch match;
  if (!std::regex_search(comment, match, std::regex(R"(\bexit(?:s| status)? (\d+)\b( when)?)")) ||
      match[2].matched)
    return std::nullopt;
  return std::stoi(match[1]);
}

std::string LastLine(const std::string& text) {
  const auto end = text.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  const auto start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

/// The screen size a command asks for with --size, else the default phone's.
std::pair<int, int> ScreenSize(const ReadmeCommand& command) {
  const std::string size = command.Value("--size");
  if (size.empty()) return {1080, 1920};
  const size_t x = size.find('x');
  return {std::stoi(size.substr(0, x)), std::stoi(size.substr(x + 1))};
}

class ReadmeCommandsTest : public WindowSuite {
 protected:
  void SetUp() override {
    WindowSuite::SetUp();
    if (HasFatalFailure()) return;
    dir = fs::temp_directory_path() / ("rs-readme-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The commands' own files land in a folder of the test's; their assets/ paths still work.
    fs::create_directory_symlink(fs::path(RS_SOURCE_DIR) / "assets", dir / "assets");
    home = fs::current_path();
    // RunRunner finds the build's runner from the source tree unless told where it is.
    if (!std::getenv("RS_RUNNER"))
      setenv("RS_RUNNER", fs::absolute("build/bin/railstrike").c_str(), 1);
    fs::current_path(dir);
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  }
  void TearDown() override {
    fs::current_path(home);
    fs::remove_all(dir);
  }

  /// Runs a command that plays in the window until closed, given an end.
  RunnerResult RunWindowed(const ReadmeCommand& command, const std::string& more) {
    const std::string frames = command.Has("--frames") ? "" : " --frames 120";
    return RunRunner(command.args + frames + more);
  }

  void CheckSummary(const ReadmeCommand& command, const RunnerResult& r) {
    const std::string summary = LastLine(r.out);
    ASSERT_TRUE(nlohmann::json::accept(summary)) << "no summary line: " << r.out;
    const auto json = nlohmann::json::parse(summary);
    for (const char* field : {"outcome", "frames", "shots", "hits", "kills", "runs"})
      EXPECT_TRUE(json.contains(field)) << field << " in " << summary;
    if (command.Has("--frames") && !command.Has("--autoplay")) {
      EXPECT_EQ(json["frames"], std::stoi(command.Value("--frames")));
    }
    if (command.Has("--autoplay")) {
      // Without --frames it plays the runs asked to their end screens.
      const int runs = command.Has("--runs") ? std::stoi(command.Value("--runs")) : 1;
      if (!command.Has("--frames")) {
        EXPECT_EQ(json["runs"], runs) << summary;
      }
      if (const auto times = TimesPromised(command.comment)) {
        EXPECT_EQ(*times, runs) << "the comment promises " << *times << " runs";
      }
      EXPECT_NE(json["outcome"], "none") << summary;
    }
  }

  void CheckTrace(const fs::path& trace) {
    std::ifstream in(trace);
    ASSERT_TRUE(in) << "no trace at " << trace;
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
      ASSERT_TRUE(nlohmann::json::accept(line)) << line;
      const auto event = nlohmann::json::parse(line);
      EXPECT_TRUE(event.contains("frame") && event.contains("t") && event.contains("ev")) << line;
    }
    EXPECT_GT(lines, 0) << trace;
  }

  void CheckCheck(const RunnerResult& r) {
    // Exit status 0 when clean, 1 with findings, one "object/path: what" line each.
    if (r.status == 0) {
      EXPECT_EQ(r.out, "");
      return;
    }
    EXPECT_EQ(r.status, 1) << r.err;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
      EXPECT_NE(line.find(": "), std::string::npos) << line;
  }

  void CheckScreenshotEvery(const ReadmeCommand& command) {
    const int every = std::stoi(command.Value("--screenshot-every"));
    const fs::path sheet = command.Value("--screenshot-every", 2);
    const RunnerResult r =
        RunRunner(command.args + " --dt 0.0166667 --frames " + std::to_string(2 * every));
    ASSERT_EQ(r.status, 0) << r.err;
    CheckSummary(command, r);
    for (int frame : {every, 2 * every}) {
      char name[32];
      std::snprintf(name, sizeof name, "frame-%06d.png", frame);
      EXPECT_EQ(PictureSize(sheet / name), ScreenSize(command)) << sheet / name;
    }
  }

  /// A recorded session and the replay that follows it in the README (or one of the test's).
  void CheckRecording(const ReadmeCommand& record, const ReadmeCommand* replay) {
    const fs::path session = record.Value("--record");
    std::ofstream("clicks.json") << R"({"events": [{"frame": 135, "tap": [540, 960]},
                                                  {"frame": 200, "tap": [600, 900]}]})";
    const std::string input = record.Has("--input") ? "" : " --input clicks.json";
    const RunnerResult played =
        RunRunner(record.args + " --frames 250 --seed 3 --trace played.jsonl" + input);
    ASSERT_EQ(played.status, 0) << played.err;
    ASSERT_TRUE(fs::exists(session)) << session;
    std::string replayArgs = "--headless --seed 3 --input " + session.string();
    fs::path replayed = "replayed.jsonl";
    if (replay) {
      ASSERT_EQ(replay->Value("--input"), session.string())
          << "the replay after a recording plays its session";
      replayArgs = replay->args + " --seed 3";
      if (replay->Has("--trace")) replayed = replay->Value("--trace");
    }
    if (!replay || !replay->Has("--trace")) replayArgs += " --trace " + replayed.string();
    const RunnerResult again = RunRunner(replayArgs);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(ReadFile("played.jsonl"), ReadFile(replayed)) << "the same trace";
    EXPECT_EQ(played.out, again.out);
  }

  /// An edit of a watched stage's file restarts it: on a copy of the assets, so the edit
  /// touches nothing of the repository's.
  void CheckWatch(const ReadmeCommand& command) {
    fs::copy(fs::path(RS_SOURCE_DIR) / "assets", "watched", fs::copy_options::recursive);
    BackgroundRunner runner(command.args + " --assets watched --data-dir data --dt 0.0166667", dir);
    const fs::path scene = fs::path("watched") / "scenes" / "main.json";
    const std::string text = ReadFile(scene);
    // Saved again and again until the watcher, started some time after the runner, sees it.
    EXPECT_TRUE(WaitFor([&] {
      std::ofstream(scene.string() + ".new") << text;
      fs::rename(scene.string() + ".new", scene);
      return runner.Err().find("--watch: reloaded") != std::string::npos;
    })) << runner.Err();
    EXPECT_EQ(runner.Stop(), 0) << runner.Err();
  }

  fs::path dir;
  fs::path home;
};

TEST_F(ReadmeCommandsTest, EveryRunnerCommandDoesWhatItsCommentSays) {
  const std::vector<ReadmeCommand> commands = ReadmeCommands();
  ASSERT_FALSE(commands.empty()) << "the README shows no runner command";
  for (size_t i = 0; i < commands.size(); ++i) {
    const ReadmeCommand& command = commands[i];
    SCOPED_TRACE("railstrike " + command.args + " # " + command.comment);
    if (command.Has("--record")) {
      const bool goesOn = !command.comment.empty() && command.comment.back() == ':';
      const bool replays = goesOn && i + 1 < commands.size() && commands[i + 1].Has("--input");
      CheckRecording(command, replays ? &commands[i + 1] : nullptr);
      if (replays) ++i;
      continue;
    }
    if (command.Has("--watch")) {
      CheckWatch(command);
      continue;
    }
    if (command.Has("--screenshot-every")) {
      CheckScreenshotEvery(command);
      continue;
    }
    const RunnerResult r = command.Windowed() ? RunWindowed(command, "") : RunRunner(command.args);
    if (command.Has("--help") || command.Has("--version")) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_NE(r.out.find("railstrike"), std::string::npos) << r.out;
      continue;
    }
    if (command.Has("--check")) {
      CheckCheck(r);
      continue;
    }
    if (const auto status = ExitPromised(command.comment); status && *status != 0) {
      // A refused command: one line on standard error, no summary.
      EXPECT_EQ(r.status, *status) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    CheckSummary(command, r);
    if (command.Has("--trace")) CheckTrace(command.Value("--trace"));
    if (command.Has("--screenshot")) {
      EXPECT_EQ(PictureSize(command.Value("--screenshot")), ScreenSize(command));
    }
  }
}

}  // namespace
}  // namespace rs::test
