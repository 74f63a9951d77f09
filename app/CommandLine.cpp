/*
 * Turns the argument list into a checked Options. ParseCommandLine declares the options to CLI11,
 * which stores flags and paths straight into Options but leaves numbers as text. After the parse,
 * leftovers are refused first, then the Read helpers convert the text of the options that were
 * given, and last the paths are checked. A refusal leaves as BadOption, so a caller gets either
 * complete options, nothing after help or version text, or an exception.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/AssetFolder.h"
#include "platform/core/OneLine.h"
#include "platform/device/DateTime.h"

namespace rs {
namespace {

// Being noreturn, this lets the readers below use a value right after the check that would have
// refused it, with no else branch.
[[noreturn]] void Refuse(const std::string& option, const std::string& expected,
                         const std::string& text) {
  throw BadOption(OneLine(option + ": expected " + expected + ", got \"" + text + "\""));
}

/// A decimal integer in [min, max]: no sign for unsigned types, no base prefix, no spaces.
template <class T>
T ReadInteger(const std::string& option, const std::string& text, T min, T max) {
  T value{};
  const char* end = text.data() + text.size();
  // from_chars reports overflow through error and leaves stop at the first character it did not
  // take, so "12x" fails on stop != end. It takes a minus for signed types, so "-5" parses as an
  // int and is then caught by the range. "010" reads as ten because the base is fixed.
  const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
  if (text.empty() || error != std::errc{} || stop != end || value < min || value > max)
    Refuse(option, "a decimal integer from " + std::to_string(min) + " to " + std::to_string(max),
           text);
  return value;
}

/// True for [-]digits[.digits][e[+-]digits] with at least one mantissa digit: what strtold
/// would read as decimal, without its hexadecimal, "inf", "nan" and leading-space forms.
bool IsDecimalNumber(const std::string& text) {
  // For "-1.5e3" i passes the sign, then "1" and "5" make two mantissa digits, then the exponent
  // takes "3" and i ends at 6, the size. "5." and ".5" pass with one mantissa digit; "." has none
  // and fails.
  size_t i = 0;
  auto digits = [&] {
    const size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  if (i < text.size() && text[i] == '-') ++i;
  size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  // Once an "e" is seen, a digit must follow, so "1e" and "1e+" are refused instead of being read
  // as 1.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  // Anything left over, such as the "s" of "1s" or a NUL byte, makes the text no number. The
  // callers rely on this, since strtold and strtod would stop there without complaint.
  return i == text.size();
}

float ReadDt(const std::string& text) {
  const std::string expected = "seconds from 0.0001 to 1";
  if (!IsDecimalNumber(text)) Refuse("--dt", expected, text);
  // Read as long double and rounded once to float, as the runner always has: a trace made with
  // a given --dt stays the same.
  const auto value = static_cast<float>(std::strtold(text.c_str(), nullptr));
  // A value too large for a float, such as "1e999", arrives here as infinity and is refused like
  // any other out of range.
  if (!std::isfinite(value) || value < Options::kMinDt || value > Options::kMaxDt)
    Refuse("--dt", expected, text);
  return value;
}

float ReadRenderScale(const std::string& text) {
  // The automatic choice is stored as 0, which lies below kMinRenderScale, so no number accepted
  // below can be mistaken for it.
  if (text == "auto") return Options::kAutoRenderScale;
  const std::string expected = "\"auto\" or a scale from 0.5 to 1";
  if (!IsDecimalNumber(text)) Refuse("--render-scale", expected, text);
  const auto value = static_cast<float>(std::strtod(text.c_str(), nullptr));
  if (!std::isfinite(value) || value < Options::kMinRenderScale || value > 1)
    Refuse("--render-scale", expected, text);
  return value;
}

void ReadSize(const std::string& text, Options& o) {
  // The cut is at the first "x": "1080x1920" gives 1080 and 1920. In "1x2x3" the second part is
  // "2x3", which ReadInteger refuses, as it does the empty part of "1080x".
  const auto x = text.find('x');
  if (x == std::string::npos) Refuse("--size", "WxH", text);
  o.screenWidth = ReadInteger("--size", text.substr(0, x), 1, Options::kMaxScreenSide);
  o.screenHeight = ReadInteger("--size", text.substr(x + 1), 1, Options::kMaxScreenSide);
}

/// The screenshot is written beside its path and renamed over it, which replaces whatever the
/// path names: only nothing yet or an ordinary file may be there, never a device or a folder.
void CheckReplaceable(const std::string& option, const std::string& path) {
  std::error_code error;
  // status follows symbolic links, so a link is judged by what it points to. A path with nothing
  // there does not count as existing and passes.
  const auto status = std::filesystem::status(path, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    Refuse(option, "a new file or an ordinary one to replace", path);
}

void ReadScreenshotEvery(const std::vector<std::string>& values, Options& o) {
  // The option is declared with expected(2), so the first value is the count and the second the
  // folder.
  o.screenshotEvery = ReadInteger("--screenshot-every", values.at(0), 1, Options::kMaxFrames);
  o.screenshotFolder = values.at(1);
  // The runner makes a missing folder; a file or a device of that name cannot be one.
  std::error_code error;
  const auto status = std::filesystem::status(o.screenshotFolder, error);
  // The empty and NUL checks are made here because this folder is not in the table of paths that
  // ParseCommandLine hands to CheckPath.
  if (o.screenshotFolder.empty() || o.screenshotFolder.find('\0') != std::string::npos ||
      (std::filesystem::exists(status) && !std::filesystem::is_directory(status)))
    Refuse("--screenshot-every", "a folder after the frame count", o.screenshotFolder);
}

// A C string ends at its first NUL, so a path with one inside would name another file when passed
// to the system.
void CheckPath(const std::string& option, const std::string& path) {
  if (path.find('\0') != std::string::npos)
    throw BadOption(OneLine(option + ": the path has a NUL byte: \"" + path + "\""));
  if (path.empty()) throw BadOption(option + ": the path is empty");
}

// "a,b,c": package names, none empty.
std::vector<std::string> ReadPackages(const std::string& text) {
  // An empty list is allowed and means no packages; only an empty name between or beside commas is
  // an error.
  std::vector<std::string> packages;
  if (text.empty()) return packages;
  for (size_t begin = 0;;) {
    // Past the last comma find returns npos, which min turns into the end of the text. "a,b" gives
    // "a" with end 1, then begins at 2 and gives "b" with end 3, the size, and returns. "a,"
    // begins its second round at 2 with an empty name and is refused.
    const size_t end = std::min(text.find(',', begin), text.size());
    std::string name = text.substr(begin, end - begin);
    if (name.empty())
      throw BadOption(OneLine("--installed-packages: an empty package name in \"" + text + "\""));
    packages.push_back(std::move(name));
    if (end == text.size()) return packages;
    begin = end + 1;
  }
}

/// "Type.field=VALUE": the type and field are cut at the first "." before the first "=".
FieldOverride ReadOverride(const std::string& text) {
  const size_t equals = text.find('=');
  // Looking for the dot only before the "=" keeps a dot in the value from being taken for the
  // separator. "Light.size=1.5" has its dot at 5 and its "=" at 10, giving "Light", "size" and
  // "1.5". The value may be empty or hold further "=" signs; the type and field may not be empty.
  const size_t dot = text.substr(0, equals).find('.');
  if (equals == std::string::npos || dot == std::string::npos || dot == 0 || dot + 1 == equals)
    Refuse("--set", "Type.field=VALUE", text);
  return FieldOverride{text.substr(0, dot), text.substr(dot + 1, equals - dot - 1),
                       text.substr(equals + 1)};
}

/// 100000000 as "100,000,000", as the help and docs write numbers.
std::string Grouped(long long value) {
  std::string digits = std::to_string(value);
  // Works from the right so that an insertion does not move the places still to come: "1000000"
  // gets a comma at 4, then at 1. The index is signed because it starts below zero for numbers of
  // one or two digits, which ends the loop at once.
  for (auto i = static_cast<ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3)
    digits.insert(static_cast<size_t>(i), ",");
  return digits;
}

std::string Range(long long min, long long max) { return Grouped(min) + " to " + Grouped(max); }

/// Edits (insertions, deletions, substitutions) that turn `a` into `b`.
size_t EditDistance(const std::string& a, const std::string& b) {
  // One row of the usual edit distance table is enough. After round i, row[j] is the distance from
  // the first i characters of a to the first j of b; the starting row is for an empty a, where j
  // insertions are needed.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Keeps the previous row's entry for j - 1, which the write to row[j - 1] would otherwise have
    // lost.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // Saved before row[j] is overwritten, as it is the diagonal of the next column.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

/// The option nearest to the unknown `given` ("--frame"), or empty when none is near enough to
/// be what was meant.
std::string NearestOption(const CLI::App& app, const std::string& given) {
  // A slip of a key or two, or a word left off the end.
  constexpr size_t kMostEdits = 2;
  std::string nearest;
  // Starting one above the limit means a candidate three edits away is never taken. The comparison
  // below is strict, so among equally near names the first declared wins.
  size_t best = kMostEdits + 1;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_lnames()) {
      const std::string candidate = "--" + name;
      // A beginning of a name counts as one edit however much is missing: "--screenshot-e" is four
      // insertions from "--screenshot-every" but still suggests it. More than three characters are
      // asked for, since "--s" would fit many options.
      const size_t distance =
          candidate.rfind(given, 0) == 0 && given.size() > 3 ? 1 : EditDistance(given, candidate);
      if (distance < best) {
        best = distance;
        nearest = candidate;
      }
    }
  }
  return nearest;
}

/// Refuses what the parse left over: an unknown option, with the nearest known one, or a stray
/// word.
void RefuseExtras(const CLI::App& app) {
  const std::vector<std::string> extras = app.remaining();
  if (extras.empty()) return;
  // A leftover option is named before a stray word, because the value of an unknown option is left
  // over too: "--frame 5" leaves both, and "--frame" is the useful one to report.
  const auto option = std::find_if(extras.begin(), extras.end(),
                                   [](const std::string& word) { return word.rfind("-", 0) == 0; });
  if (option == extras.end())
    throw BadOption(OneLine("unexpected argument \"" + extras.front() +
                            "\"; every value follows "
                            "its option (--help lists them)"));
  // Drops an attached value, so "--frame=5" is compared as "--frame". Without an "=" find returns
  // npos and the whole word is kept.
  const std::string given = option->substr(0, option->find('='));
  const std::string nearest = NearestOption(app, given);
  throw BadOption(OneLine(given + ": no such option" +
                          (nearest.empty() ? "" : "; did you mean " + nearest + "?") +
                          " (--help lists the options)"));
}

std::string VersionText() {
  const std::string buildType = RS_BUILD_TYPE;
  return std::string("railstrike ") + RS_VERSION + " (" +
         (buildType.empty() ? "no build type" : buildType) + " build)";
}

// Ends in the middle of a sentence on purpose: ParseCommandLine appends the frame limit, "100,000
// frames a run.", so the help follows the constant.
constexpr const char* kHelpFooter = R"(
In the window the mouse is the finger (the left button presses) and Escape is the phone's back
key; closing the window quits. Headless runs take their input from --input or --autoplay.
Without --frames, --autoplay ends when its runs have ended; headless, at most )";

}  // namespace

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::ostream& help) {
  Options o;
  // These options are kept as text so that the Read helpers, not CLI11's own conversions, decide
  // which spellings of a number are accepted.
  std::string frames, dt, runs, seed, size, dpi, screenshotFrame, netTimeout, renderScale;
  CLI::App app{
      "Rail Strike, a tap-to-shoot rail shooter: the desktop player (a window "
      "standing in for the phone) and the headless runner in one program.",
      "railstrike"};
  app.set_version_flag("--version", VersionText(), "print the version and build type, and exit");
  app.footer(std::string(kHelpFooter) + Grouped(Options::kAutoplayFramesPerRun) +
             " frames a run.\n\nThe options, the trace and the input script are described in\n"
             "docs/runner.md and the other files of docs/ in the source tree:\n" RS_SOURCE_DIR
             "/docs");
  // Keeps CLI11 from failing on unknown words itself; they stay in remaining() for RefuseExtras,
  // which can suggest a name.
  app.allow_extras();
  app.add_option("--scene", o.scene,
                 "scene file to load; a relative path is read from the working folder, else "
                 "below the assets folder (default scenes/main.json below it)")
      ->type_name("FILE");
  app.add_flag("--headless", o.headless, "run without a window (default: in a window)");
  app.add_option("--frames", frames,
                 "frames to run, " + Range(0, Options::kMaxFrames) + " (default " +
                     Grouped(Options().frames) +
                     " headless; a window plays until closed, --autoplay until its runs end)")
      ->type_name("N");
  app.add_option("--dt", dt,
                 "seconds each frame steps, 0.0001 to 1 (default 1/60 headless; a window "
                 "measures its frames unless given)")
      ->type_name("S");
  app.add_option("--input", o.input, "input script to replay, found as --scene is (default none)")
      ->type_name("FILE");
  app.add_flag("--autoplay", o.autoplay,
               "play through the real input path, as a player would (default off)");
  app.add_option("--runs", runs,
                 "runs --autoplay plays, " + Range(1, Options::kMaxRuns) + " (default 1)")
      ->type_name("N");
  app.add_flag("--check", o.check, "report the scene's authoring errors and exit (1 when found)");
  app.add_option("--trace", o.trace, "write the event trace, JSON Lines (default none)")
      ->type_name("FILE");
  app.add_option("--seed", seed,
                 "seed of the shared random generator, " + Range(0, UINT32_MAX) + " (default 0)")
      ->type_name("N");
  app.add_option("--data-dir", o.dataDir,
                 "folder of the stored preferences (default $XDG_DATA_HOME/railstrike, else "
                 "~/.local/share/railstrike)")
      ->type_name("DIR");
  app.add_option("--now", o.now,
                 "start the app's clock here, local time (default the system's clock)")
      ->type_name("YYYY-MM-DDTHH:MM:SS")
      ->check([](const std::string& text) {
        // CLI11 takes an empty string from a check as acceptance and other text as the error,
        // which ends in the ParseError catch below. The option itself stays text in Options.
        return DateTime::Parse(text) ? std::string()
                                     : OneLine(
                                           "expected a local date and time "
                                           "YYYY-MM-DDTHH:MM:SS, got \"" +
                                           text + "\"");
      });
  app.add_option("--cache-dir", o.cacheDir,
                 "folder of downloads (default $XDG_CACHE_HOME/railstrike, else "
                 "~/.cache/railstrike)")
      ->type_name("DIR");
  app.add_option("--assets", o.assets,
                 std::string("assets folder (default ") + AssetFolder::kInstalledBesideBinary +
                     " beside the binary, else " RS_SOURCE_DIR "/assets)")
      ->type_name("DIR");
  app.add_flag("--offline", o.offline, "the device reports no network (default online)");
  app.add_option("--net-timeout", netTimeout,
                 "seconds a download may go without progress before it fails, " +
                     Range(WebRequest::kMinTimeoutSeconds, WebRequest::kMaxTimeoutSeconds) +
                     " (default " + Grouped(WebRequest::kDefaultTimeoutSeconds) + ")")
      ->type_name("SECONDS");
  app.add_option("--size", size,
                 "screen size the game lays itself out for, each side " +
                     Range(1, Options::kMaxScreenSide) + " (default 1080x1920)")
      ->type_name("WxH");
  app.add_option("--dpi", dpi, "screen density, " + Range(1, Options::kMaxDpi) + " (default 400)")
      ->type_name("N");
  std::string packages;
  app.add_option("--installed-packages", packages,
                 "apps the device reports as installed (default none)")
      ->type_name("A,B,...");
  auto* screenshot = app.add_option(
      "--screenshot", o.screenshot,
      "write frame --screenshot-frame as drawn, at --size, to FILE as PNG and end (window only)");
  screenshot->type_name("FILE");
  app.add_option(
         "--screenshot-frame", screenshotFrame,
         "frame to capture, the first being 1, " + Range(1, Options::kMaxFrames) + " (default 1)")
      ->type_name("N")
      ->needs(screenshot);
  // CLI11 looks up a name given to excludes or needs at once and throws when it is not declared
  // yet, so --headless and --trace have to be added before the options that refer to them.
  screenshot->excludes("--headless");
  std::vector<std::string> every;
  app.add_option("--screenshot-every", every,
                 "write every Nth frame (N " + Range(1, Options::kMaxFrames) +
                     ") as a PNG into DIR, made when missing (window only)")
      ->type_name("N DIR")
      ->expected(2)
      ->excludes("--headless");
  app.add_option("--render-scale", renderScale,
                 "fraction of the window's width and height the 3D view is drawn at, 0.5 to 1, "
                 "or auto to hold 60 frames a second (default auto; the interface is drawn at "
                 "full size; window only)")
      ->type_name("auto|S")
      ->excludes("--headless");
  app.add_flag("--frame-stats", o.frameStats,
               "trace what each 60 frames cost and the 3D view's scale (window only)")
      ->needs("--trace")
      ->excludes("--headless");
  app.add_option("--record", o.record,
                 "write the session's input as an input script when the run ends (default none)")
      ->type_name("FILE");
  app.add_flag("--watch", o.watch, "reload the stage when one of its files changes (window only)")
      ->excludes("--headless");
  std::vector<std::string> sets;
  // With expected(1) each --set takes a single word, so the list does not swallow the arguments
  // after it; TakeAll gathers the values of repeated uses.
  app.add_option("--set", sets,
                 "set a field of every component of a type before the scene runs (repeatable)")
      ->type_name("Type.field=VALUE")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);

  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // The help and version exceptions derive from ParseError, so their catches must come first or
  // asking for help would be reported as a bad option.
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp& e) {
    std::ostringstream ignored;
    app.exit(e, help, ignored);
    return std::nullopt;
  } catch (const CLI::CallForVersion& e) {
    std::ostringstream ignored;
    app.exit(e, help, ignored);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    throw BadOption(OneLine(e.what()));
  }
  // Comes before the values are read, so a misspelled option is reported ahead of a bad number
  // elsewhere on the line.
  RefuseExtras(app);

  // Asking for the count, not for a non-empty text, leaves the default of Options alone when the
  // option is absent and still refuses an empty value that was given.
  if (app.count("--frames")) o.frames = ReadInteger("--frames", frames, 0, Options::kMaxFrames);
  if (app.count("--dt")) o.dt = ReadDt(dt);
  if (app.count("--runs")) o.runs = ReadInteger("--runs", runs, 1, Options::kMaxRuns);
  // The type is spelled out because 0 and UINT32_MAX have different types, from which the template
  // could not deduce one.
  if (app.count("--seed")) o.seed = ReadInteger<uint32_t>("--seed", seed, 0, UINT32_MAX);
  if (app.count("--size")) ReadSize(size, o);
  if (app.count("--net-timeout"))
    o.netTimeout = ReadInteger("--net-timeout", netTimeout, WebRequest::kMinTimeoutSeconds,
                               WebRequest::kMaxTimeoutSeconds);
  if (app.count("--render-scale")) o.renderScale = ReadRenderScale(renderScale);
  if (app.count("--dpi")) o.dpi = ReadInteger("--dpi", dpi, 1, Options::kMaxDpi);
  if (app.count("--screenshot-frame"))
    o.screenshotFrame = ReadInteger("--screenshot-frame", screenshotFrame, 1, Options::kMaxFrames);
  if (app.count("--screenshot-every")) ReadScreenshotEvery(every, o);
  if (app.count("--installed-packages")) o.installedPackages = ReadPackages(packages);
  for (const std::string& text : sets) o.overrides.push_back(ReadOverride(text));
  // Recorded apart from the values, since a given value may equal the default and OpenHost must
  // still tell the two cases apart.
  o.dtGiven = app.count("--dt") > 0;
  o.framesGiven = app.count("--frames") > 0;

  const std::pair<const char*, const std::string*> paths[] = {
      {"--scene", &o.scene},           {"--input", &o.input},       {"--trace", &o.trace},
      {"--screenshot", &o.screenshot}, {"--assets", &o.assets},     {"--record", &o.record},
      {"--data-dir", &o.dataDir},      {"--cache-dir", &o.cacheDir}};
  // Only options that were given are checked: an empty path is the normal state of an absent one,
  // but an error when typed.
  for (const auto& [option, path] : paths)
    if (app.count(option)) CheckPath(option, *path);
  // Follows the loop above so that an empty path or one with a NUL is refused before the file
  // system is asked about it.
  if (app.count("--screenshot")) CheckReplaceable("--screenshot", o.screenshot);
  if (app.count("--record")) CheckReplaceable("--record", o.record);
  return o;
}

}  // namespace rs
