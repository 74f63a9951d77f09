/*
 * Pins how argument lists become an Options value and how bad ones are refused. Accepted lines go
 * through Parse, which hands back the Options for field checks; --help and --version call the
 * parser directly, since they print to the stream and return no Options. Refused lines are rows of
 * a BadLine table that a parameterized test runs one at a time, expecting a BadOption whose
 * message holds the row's fragment. Several limits are tried from both sides: the accepted end in
 * the range test, the value just beyond it in the table. The tests share no mutable state, so
 * their order does not matter.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace rs {
namespace {

// For lines that should be accepted and ask for a run. A refusal leaves here as an uncaught
// BadOption, which fails the calling test; the text written to the stream is dropped.
Options Parse(std::vector<std::string> args) {
  std::ostringstream help;
  std::optional<Options> options = ParseCommandLine(args, help);
  EXPECT_TRUE(options.has_value());
  // EXPECT_TRUE does not stop the test, so an empty result falls back to default Options instead
  // of being dereferenced.
  return options.value_or(Options{});
}

// A parser that guessed the base from a leading zero would read "010" as 8 and "0100x020" as
// 64x16, and would find no valid octal number in "09".
TEST(CommandLineTest, NumbersAreDecimalWhateverTheirLeadingZeros) {
  const Options o =
      Parse({"--frames", "010", "--runs", "007", "--seed", "0010", "--dpi", "0400", "--screenshot",
             "shot.png", "--screenshot-frame", "09", "--size", "0100x020"});
  EXPECT_EQ(o.frames, 10);
  EXPECT_EQ(o.runs, 7);
  EXPECT_EQ(o.seed, 10u);
  EXPECT_EQ(o.dpi, 400);
  EXPECT_EQ(o.screenshotFrame, 9);
  EXPECT_EQ(o.screenWidth, 100);
  EXPECT_EQ(o.screenHeight, 20);
  // --screenshot-every takes two arguments, the frame count and then a folder, so "/tmp" belongs
  // to it and is not a stray word.
  const Options every =
      Parse({"--screenshot-every", "012", "/tmp", "--record", "r.json", "--watch"});
  EXPECT_EQ(every.screenshotEvery, 12);
  EXPECT_EQ(every.screenshotFolder, "/tmp");
  EXPECT_EQ(every.record, "r.json");
  EXPECT_TRUE(every.watch);
}

// An empty argument means an empty list, the same as leaving the option out, not a list holding
// one empty name. An empty name beside others, as in "a,,b" or "a,", is refused in the table
// below.
TEST(CommandLineTest, InstalledPackagesAreAListSeparatedByCommas) {
  EXPECT_EQ(Parse({"--installed-packages", "com.a.b,org.c"}).installedPackages,
            (std::vector<std::string>{"com.a.b", "org.c"}));
  EXPECT_TRUE(Parse({"--installed-packages", ""}).installedPackages.empty());
  EXPECT_TRUE(Parse({}).installedPackages.empty());
}

// The scales 0.5, 0.75 and 1 have exact binary forms, so comparing floats for equality is sound
// here.
TEST(CommandLineTest, TheRenderScaleIsAutomaticUnlessAScaleIsGiven) {
  EXPECT_EQ(Parse({}).renderScale, Options::kAutoRenderScale);
  EXPECT_EQ(Parse({"--render-scale", "auto"}).renderScale, Options::kAutoRenderScale);
  EXPECT_EQ(Parse({"--render-scale", "0.5"}).renderScale, 0.5f);
  EXPECT_EQ(Parse({"--render-scale", "0.75"}).renderScale, 0.75f);
  // A value may also be joined to its option by an equals sign instead of following as the next
  // argument.
  EXPECT_EQ(Parse({"--render-scale=1"}).renderScale, 1.0f);
  EXPECT_FALSE(Parse({}).frameStats);
  // --trace has to be there: --frame-stats without it is refused, as the FrameStatsWithoutTrace
  // row shows.
  EXPECT_TRUE(Parse({"--frame-stats", "--trace", "t.jsonl"}).frameStats);
}

// The accepted side of the limits. The table refuses the next value in several cases: 100000001
// frames, seed 4294967296, width 8193, timeout 3601.
TEST(CommandLineTest, RangesIncludeTheirEnds) {
  const Options o =
      Parse({"--frames", "0", "--seed", "4294967295", "--dt", "1", "--size", "8192x1"});
  EXPECT_EQ(o.frames, 0);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.dt, 1.0f);
  // 0.0001 has no exact binary form, so the text must round to the very float the constant holds,
  // and the lower bound must still let it in.
  EXPECT_EQ(Parse({"--dt", "0.0001"}).dt, Options::kMinDt);
  EXPECT_EQ(Parse({"--frames", "100000000"}).frames, Options::kMaxFrames);
  EXPECT_EQ(Parse({"--net-timeout", "1"}).netTimeout, 1);
  EXPECT_EQ(Parse({"--net-timeout", "3600"}).netTimeout, 3600);
  EXPECT_EQ(Parse({}).netTimeout, 30);
}

// Going through long double rounds twice, which can differ in the last bit from reading a float
// directly, so the expected value is made by the same route and compared exactly. "1e-2" also
// shows that a step may have an exponent, while the integer options refuse "1e3".
TEST(CommandLineTest, DtIsRoundedAsItAlwaysWas) {
  // Traces made with these steps must not change: the value is read as long double, then float.
  for (const char* text : {"0.016666", "0.0166666", "0.0166667", "0.016667", "0.02", "1e-2"})
    EXPECT_EQ(Parse({"--dt", text}).dt, static_cast<float>(std::strtold(text, nullptr))) << text;
  // dtGiven records that --dt was on the line, whatever number it carried.
  const Options o = Parse({"--dt", "0.02"});
  EXPECT_TRUE(o.dtGiven);
  EXPECT_FALSE(Parse({}).dtGiven);
}

// The first dot ends the type and the first equals sign ends the field; later ones stay in the
// value. "Text.text=a.b=c" thus gives the field "text" and the value "a.b=c", and the dots and
// "b=c" of the URL survive. Overrides keep the order of the line, even with another option between
// them.
TEST(CommandLineTest, SetIsRepeatableAndCutAtTheFirstDotAndEquals) {
  const Options o =
      Parse({"--set", "PublishManager.domain=http://127.0.0.1:8080/a?b=c", "--set",
             "HouseAdManager.defaultShowNum=3", "--headless", "--set=Text.text=a.b=c"});
  // ASSERT rather than EXPECT: the lines below index the list and would read past its end if an
  // override were lost.
  ASSERT_EQ(o.overrides.size(), 3u);
  EXPECT_EQ(o.overrides[0].type, "PublishManager");
  EXPECT_EQ(o.overrides[0].field, "domain");
  EXPECT_EQ(o.overrides[0].value, "http://127.0.0.1:8080/a?b=c");
  // Source() names the option and its target but leaves the value out.
  EXPECT_EQ(o.overrides[1].Source(), "--set HouseAdManager.defaultShowNum");
  EXPECT_EQ(o.overrides[1].value, "3");
  EXPECT_EQ(o.overrides[2].field, "text");
  EXPECT_EQ(o.overrides[2].value, "a.b=c");
  EXPECT_TRUE(o.headless);
  // Nothing after the equals sign is a valid, empty value; leaving out the sign itself is refused
  // as SetWithoutValue.
  EXPECT_TRUE(Parse({"--set", "A.b="}).overrides[0].value.empty());
}

// Looks for fragments, so the layout may change freely, but a changed default or range must be
// changed here too. The help groups digits with commas (100,000,000), while the error messages
// print them plain (100000000).
TEST(CommandLineTest, HelpNamesTheProgramTheDefaultsRangesControlsAndDocs) {
  std::ostringstream help;
  EXPECT_FALSE(ParseCommandLine({"--help"}, help).has_value());
  const std::string text = help.str();
  for (const char* part :
       {"Usage: railstrike", "--trace FILE", "0 to 100,000,000 (default 600",
        "1 to 1,000,000 (default 1)", "0 to 4,294,967,295 (default 0)", "(default 1080x1920)",
        "1 to 10,000 (default 400)", "1 to 3,600 (default 30)", "mouse is the finger",
        "Escape is the phone's back", "headless, at most 100,000 frames a run", "docs/runner.md",
        RS_SOURCE_DIR "/docs"})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
}

// --version wins over a run option given before it. The whole output is compared, so one extra
// character or a missing final newline fails.
TEST(CommandLineTest, VersionNamesTheBuildTypeAndNoRunIsAsked) {
  std::ostringstream out;
  EXPECT_FALSE(ParseCommandLine({"--frames", "3", "--version"}, out).has_value());
  EXPECT_EQ(out.str(),
            std::string("railstrike ") + RS_VERSION + " (" + RS_BUILD_TYPE + " build)\n");
}

// One refused command line and what its message must contain.
struct BadLine {
  // Becomes part of the test's name, so it must be unique in the table and made of letters and
  // digits.
  const char* name;
  std::vector<std::string> args;
  // A fragment of the message, not the whole of it; some rows give just the option's name or
  // "excludes".
  const char* error;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadLine;
// without it a failure would print the struct's raw bytes.
void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }

class CommandLineBadTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(CommandLineBadTest, IsRefusedWithOneLineNamingTheOption) {
  std::ostringstream help;
  try {
    ParseCommandLine(GetParam().args, help);
    // Reached when nothing was thrown. An exception of another type passes the handler below and
    // fails the test as well.
    ADD_FAILURE() << "accepted";
  } catch (const BadOption& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(GetParam().error), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

// The explicit length keeps what follows the NUL: 8 bytes, "a", the NUL and "b.json". Built from
// the literal alone, the string would stop after "a".
const std::string kNul("a\0b.json", 8);

// The number rows cover forms that C's parsing functions accept but the options do not: "nan",
// "inf", "0x1p-6", a leading space, a plus sign. 99999999999999999999 does not fit in 64 bits, so
// it must be caught as an overflow and not wrap into the range. The path rows need a system where
// /tmp is a folder and /dev/null a device. A new row needs a name of its own, since the lambda at
// the end turns it into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineBadTest,
    ::testing::Values(
        BadLine{"DtNan", {"--dt", "nan"}, "--dt: expected seconds from 0.0001 to 1, got \"nan\""},
        BadLine{"DtInfinite", {"--dt", "inf"}, "--dt: expected seconds"},
        BadLine{"DtOverflows", {"--dt", "1e999"}, "--dt: expected seconds"},
        BadLine{"DtZero", {"--dt", "0"}, "--dt: expected seconds"},
        BadLine{"DtNegative", {"--dt", "-0.02"}, "--dt: expected seconds"},
        BadLine{"DtBelowTheLeast", {"--dt", "0.00009"}, "--dt: expected seconds"},
        BadLine{"DtAboveOne", {"--dt", "1.5"}, "--dt: expected seconds"},
        BadLine{"DtHexFloat", {"--dt", "0x1p-6"}, "--dt: expected seconds"},
        BadLine{"DtLeadingSpace", {"--dt", " 0.02"}, "--dt: expected seconds"},
        BadLine{"DtDotAlone", {"--dt", "."}, "--dt: expected seconds"},
        BadLine{"FramesNegative",
                {"--frames", "-1"},
                "--frames: expected a decimal integer from 0 to 100000000"},
        BadLine{"FramesHex", {"--frames", "0x10"}, "--frames: expected a decimal integer"},
        BadLine{"FramesExponent", {"--frames", "1e3"}, "--frames: expected a decimal integer"},
        BadLine{"FramesPlusSign", {"--frames", "+5"}, "--frames: expected a decimal integer"},
        BadLine{"FramesAboveTheMost",
                {"--frames", "100000001"},
                "--frames: expected a decimal integer"},
        BadLine{"FramesOverflows",
                {"--frames", "99999999999999999999"},
                "--frames: expected a decimal integer"},
        BadLine{"FramesEmpty", {"--frames", ""}, "--frames: expected a decimal integer"},
        BadLine{"FramesNotANumber", {"--frames", "notanumber"}, "got \"notanumber\""},
        BadLine{
            "RunsZero", {"--runs", "0"}, "--runs: expected a decimal integer from 1 to 1000000"},
        BadLine{"SeedNegative",
                {"--seed", "-1"},
                "--seed: expected a decimal integer from 0 to 4294967295"},
        BadLine{"SeedAboveUint32", {"--seed", "4294967296"}, "--seed: expected a decimal integer"},
        BadLine{"DpiZero", {"--dpi", "0"}, "--dpi: expected a decimal integer from 1 to 10000"},
        BadLine{"NetTimeoutZero",
                {"--net-timeout", "0"},
                "--net-timeout: expected a decimal integer from 1 to 3600"},
        BadLine{"NetTimeoutFraction",
                {"--net-timeout", "0.5"},
                "--net-timeout: expected a decimal integer"},
        BadLine{"NetTimeoutAboveAnHour",
                {"--net-timeout", "3601"},
                "--net-timeout: expected a decimal integer"},
        BadLine{"SizeWithoutX", {"--size", "1080"}, "--size: expected WxH, got \"1080\""},
        BadLine{"PackagesEmptyInside",
                {"--installed-packages", "a,,b"},
                "--installed-packages: an empty package name"},
        BadLine{"PackagesEmptyAtEnd",
                {"--installed-packages", "a,"},
                "--installed-packages: an empty package name"},
        BadLine{"SizeZeroWidth",
                {"--size", "0x100"},
                "--size: expected a decimal integer from 1 to 8192"},
        BadLine{"SizeNoHeight", {"--size", "100x"}, "--size: expected a decimal integer"},
        BadLine{"SizeTooWide", {"--size", "8193x100"}, "--size: expected a decimal integer"},
        BadLine{"SizeThreeParts", {"--size", "10x10x10"}, "--size: expected a decimal integer"},
        BadLine{"ScreenshotFrameZero",
                {"--screenshot", "s.png", "--screenshot-frame", "0"},
                "--screenshot-frame: expected a decimal integer from 1"},
        BadLine{
            "SceneNul", {"--scene", kNul}, "--scene: the path has a NUL byte: \"a\\u0000b.json\""},
        BadLine{"TraceNul", {"--trace", kNul}, "--trace: the path has a NUL byte"},
        BadLine{"DataDirNul", {"--data-dir", kNul}, "--data-dir: the path has a NUL byte"},
        BadLine{"TraceEmpty", {"--trace", ""}, "--trace: the path is empty"},
        BadLine{"SceneEmpty", {"--scene", ""}, "--scene: the path is empty"},
        BadLine{"DataDirEmpty", {"--data-dir", ""}, "--data-dir: the path is empty"},
        BadLine{"CacheDirEmpty", {"--cache-dir", ""}, "--cache-dir: the path is empty"},
        BadLine{"SizeNewline", {"--size", "1\n2"}, "got \"1\\u000a2\""},
        BadLine{"FramesWithoutValue", {"--frames"}, "--frames"},
        BadLine{"UnknownOption", {"--nope"}, "--nope"},
        BadLine{"ScreenshotFrameWithoutScreenshot", {"--screenshot-frame", "2"}, "--screenshot"},
        BadLine{"HeadlessScreenshot", {"--headless", "--screenshot", "s.png"}, "excludes"},
        BadLine{"ScreenshotDevice",
                {"--screenshot", "/dev/null", "--screenshot-frame", "2"},
                "--screenshot: expected a new file or an ordinary one to replace"},
        BadLine{"ScreenshotFolder", {"--screenshot", "/tmp"}, "--screenshot: expected a new file"},
        BadLine{"ScreenshotEveryZero",
                {"--screenshot-every", "0", "/tmp"},
                "--screenshot-every: expected a decimal integer from 1"},
        BadLine{"ScreenshotEveryFile",
                {"--screenshot-every", "5", "/dev/null"},
                "--screenshot-every: expected a folder after the frame count"},
        BadLine{"MistypedOption",
                {"--frame", "600"},
                "--frame: no such option; did you mean --frames?"},
        BadLine{"MistypedFlag", {"--headles"}, "--headless?"},
        BadLine{"OptionWithoutItsHyphen", {"--screenshotevery"}, "--screenshot-every?"},
        BadLine{"MistypedOptionWithValue",
                {"--seeds=3"},
                "--seeds: no such option; did you mean --seed?"},
        BadLine{"UnknownOptionFarFromAny",
                {"--zzzzzz"},
                "--zzzzzz: no such option (--help lists the options)"},
        BadLine{"StrayWord", {"--frames", "5", "junk"}, "unexpected argument \"junk\""},
        BadLine{"ScreenshotEveryWithoutFolder", {"--screenshot-every", "5"}, "--screenshot-every"},
        BadLine{"HeadlessScreenshotEvery",
                {"--headless", "--screenshot-every", "5", "/tmp"},
                "excludes"},
        BadLine{"HeadlessWatch", {"--headless", "--watch"}, "excludes"},
        BadLine{"RenderScaleBelowHalf",
                {"--render-scale", "0.49"},
                "--render-scale: expected \"auto\" or a scale from 0.5 to 1, got \"0.49\""},
        BadLine{"RenderScaleAboveOne", {"--render-scale", "1.01"}, "--render-scale: expected"},
        BadLine{"RenderScaleWord", {"--render-scale", "fast"}, "got \"fast\""},
        BadLine{"RenderScaleNan", {"--render-scale", "nan"}, "--render-scale: expected"},
        BadLine{"HeadlessRenderScale", {"--headless", "--render-scale", "0.5"}, "excludes"},
        BadLine{"FrameStatsWithoutTrace", {"--frame-stats"}, "--trace"},
        BadLine{"HeadlessFrameStats",
                {"--headless", "--frame-stats", "--trace", "t.jsonl"},
                "excludes"},
        BadLine{"RecordFolder", {"--record", "/tmp"}, "--record: expected a new file"},
        BadLine{"RecordEmpty", {"--record", ""}, "--record: the path is empty"},
        BadLine{"SetWithoutType",
                {"--set", "domain=x"},
                "--set: expected Type.field=VALUE, got \"domain=x\""},
        BadLine{"SetWithoutValue", {"--set", "A.b"}, "--set: expected Type.field=VALUE"},
        BadLine{"SetEmptyType", {"--set", ".b=1"}, "--set: expected Type.field=VALUE"},
        BadLine{"SetEmptyField", {"--set", "A.=1"}, "--set: expected Type.field=VALUE"},
        BadLine{"SetWithoutArgument", {"--set"}, "--set"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rs
