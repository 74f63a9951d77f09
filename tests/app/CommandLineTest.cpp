#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace rs {
namespace {

Options Parse(std::vector<std::string> args) {
  std::ostringstream help;
  std::optional<Options> options = ParseCommandLine(args, help);
  EXPECT_TRUE(options.has_value());
  return options.value_or(Options{});
}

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
  const Options every =
      Parse({"--screenshot-every", "012", "/tmp", "--record", "r.json", "--watch"});
  EXPECT_EQ(every.screenshotEvery, 12);
  EXPECT_EQ(every.screenshotFolder, "/tmp");
  EXPECT_EQ(every.record, "r.json");
  EXPECT_TRUE(every.watch);
}

TEST(CommandLineTest, InstalledPackagesAreAListSeparatedByCommas) {
  EXPECT_EQ(Parse({"--installed-packages", "com.a.b,org.c"}).installedPackages,
            (std::vector<std::string>{"com.a.b", "org.c"}));
  EXPECT_TRUE(Parse({"--installed-packages", ""}).installedPackages.empty());
  EXPECT_TRUE(Parse({}).installedPackages.empty());
}

TEST(CommandLineTest, RangesIncludeTheirEnds) {
  const Options o =
      Parse({"--frames", "0", "--seed", "4294967295", "--dt", "1", "--size", "8192x1"});
  EXPECT_EQ(o.frames, 0);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.dt, 1.0f);
  EXPECT_EQ(Parse({"--dt", "0.0001"}).dt, Options::kMinDt);
  EXPECT_EQ(Parse({"--frames", "100000000"}).frames, Options::kMaxFrames);
  EXPECT_EQ(Parse({"--net-timeout", "1"}).netTimeout, 1);
  EXPECT_EQ(Parse({"--net-timeout", "3600"}).netTimeout, 3600);
  EXPECT_EQ(Parse({}).netTimeout, 30);
}

TEST(CommandLineTest, DtIsRoundedAsItAlwaysWas) {
  // Traces made with these steps must not change: the value is read as long double, then float.
  for (const char* text : {"0.016666", "0.0166666", "0.0166667", "0.016667", "0.02", "1e-2"})
    EXPECT_EQ(Parse({"--dt", text}).dt, static_cast<float>(std::strtold(text, nullptr))) << text;
  const Options o = Parse({"--dt", "0.02"});
  EXPECT_TRUE(o.dtGiven);
  EXPECT_FALSE(Parse({}).dtGiven);
}

TEST(CommandLineTest, SetIsRepeatableAndCutAtTheFirstDotAndEquals) {
  const Options o =
      Parse({"--set", "PublishManager.domain=http://127.0.0.1:8080/a?b=c", "--set",
             "HouseAdManager.defaultShowNum=3", "--headless", "--set=Text.text=a.b=c"});
  ASSERT_EQ(o.overrides.size(), 3u);
  EXPECT_EQ(o.overrides[0].type, "PublishManager");
  EXPECT_EQ(o.overrides[0].field, "domain");
  EXPECT_EQ(o.overrides[0].value, "http://127.0.0.1:8080/a?b=c");
  EXPECT_EQ(o.overrides[1].Source(), "--set HouseAdManager.defaultShowNum");
  EXPECT_EQ(o.overrides[1].value, "3");
  EXPECT_EQ(o.overrides[2].field, "text");
  EXPECT_EQ(o.overrides[2].value, "a.b=c");
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(Parse({"--set", "A.b="}).overrides[0].value.empty());
}

TEST(CommandLineTest, HelpIsWrittenAndNoRunIsAsked) {
  std::ostringstream help;
  EXPECT_FALSE(ParseCommandLine({"--help"}, help).has_value());
  EXPECT_NE(help.str().find("--trace"), std::string::npos);
}

struct BadLine {
  std::vector<std::string> args;
  const char* error;
};

class CommandLineBadTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(CommandLineBadTest, IsRefusedWithOneLineNamingTheOption) {
  std::ostringstream help;
  try {
    ParseCommandLine(GetParam().args, help);
    ADD_FAILURE() << "accepted";
  } catch (const BadOption& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(GetParam().error), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

const std::string kNul("a\0b.json", 8);

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineBadTest,
    ::testing::Values(
        BadLine{{"--dt", "nan"}, "--dt: expected seconds from 0.0001 to 1, got \"nan\""},
        BadLine{{"--dt", "inf"}, "--dt: expected seconds"},
        BadLine{{"--dt", "1e999"}, "--dt: expected seconds"},
        BadLine{{"--dt", "0"}, "--dt: expected seconds"},
        BadLine{{"--dt", "-0.02"}, "--dt: expected seconds"},
        BadLine{{"--dt", "0.00009"}, "--dt: expected seconds"},
        BadLine{{"--dt", "1.5"}, "--dt: expected seconds"},
        BadLine{{"--dt", "0x1p-6"}, "--dt: expected seconds"},
        BadLine{{"--dt", " 0.02"}, "--dt: expected seconds"},
        BadLine{{"--dt", "."}, "--dt: expected seconds"},
        BadLine{{"--frames", "-1"}, "--frames: expected a decimal integer from 0 to 100000000"},
        BadLine{{"--frames", "0x10"}, "--frames: expected a decimal integer"},
        BadLine{{"--frames", "1e3"}, "--frames: expected a decimal integer"},
        BadLine{{"--frames", "+5"}, "--frames: expected a decimal integer"},
        BadLine{{"--frames", "100000001"}, "--frames: expected a decimal integer"},
        BadLine{{"--frames", "99999999999999999999"}, "--frames: expected a decimal integer"},
        BadLine{{"--frames", ""}, "--frames: expected a decimal integer"},
        BadLine{{"--frames", "notanumber"}, "got \"notanumber\""},
        BadLine{{"--runs", "0"}, "--runs: expected a decimal integer from 1 to 1000000"},
        BadLine{{"--seed", "-1"}, "--seed: expected a decimal integer from 0 to 4294967295"},
        BadLine{{"--seed", "4294967296"}, "--seed: expected a decimal integer"},
        BadLine{{"--dpi", "0"}, "--dpi: expected a decimal integer from 1 to 10000"},
        BadLine{{"--net-timeout", "0"}, "--net-timeout: expected a decimal integer from 1 to 3600"},
        BadLine{{"--net-timeout", "0.5"}, "--net-timeout: expected a decimal integer"},
        BadLine{{"--net-timeout", "3601"}, "--net-timeout: expected a decimal integer"},
        BadLine{{"--size", "1080"}, "--size: expected WxH, got \"1080\""},
        BadLine{{"--installed-packages", "a,,b"}, "--installed-packages: an empty package name"},
        BadLine{{"--installed-packages", "a,"}, "--installed-packages: an empty package name"},
        BadLine{{"--size", "0x100"}, "--size: expected a decimal integer from 1 to 8192"},
        BadLine{{"--size", "100x"}, "--size: expected a decimal integer"},
        BadLine{{"--size", "8193x100"}, "--size: expected a decimal integer"},
        BadLine{{"--size", "10x10x10"}, "--size: expected a decimal integer"},
        BadLine{{"--screenshot", "s.png", "--screenshot-frame", "0"},
                "--screenshot-frame: expected a decimal integer from 1"},
        BadLine{{"--scene", kNul}, "--scene: the path has a NUL byte: \"a\\u0000b.json\""},
        BadLine{{"--trace", kNul}, "--trace: the path has a NUL byte"},
        BadLine{{"--data-dir", kNul}, "--data-dir: the path has a NUL byte"},
        BadLine{{"--trace", ""}, "--trace: the path is empty"},
        BadLine{{"--scene", ""}, "--scene: the path is empty"},
        BadLine{{"--data-dir", ""}, "--data-dir: the path is empty"},
        BadLine{{"--cache-dir", ""}, "--cache-dir: the path is empty"},
        BadLine{{"--size", "1\n2"}, "got \"1\\u000a2\""}, BadLine{{"--frames"}, "--frames"},
        BadLine{{"--nope"}, "--nope"}, BadLine{{"--screenshot-frame", "2"}, "--screenshot"},
        BadLine{{"--headless", "--screenshot", "s.png"}, "excludes"},
        BadLine{{"--screenshot", "/dev/null", "--screenshot-frame", "2"},
                "--screenshot: expected a new file or an ordinary one to replace"},
        BadLine{{"--screenshot", "/tmp"}, "--screenshot: expected a new file"},
        BadLine{{"--screenshot-every", "0", "/tmp"},
                "--screenshot-every: expected a decimal integer from 1"},
        BadLine{{"--screenshot-every", "5", "/nonexistent-rs"},
                "--screenshot-every: expected an existing folder after the frame count"},
        BadLine{{"--screenshot-every", "5"}, "--screenshot-every"},
        BadLine{{"--headless", "--screenshot-every", "5", "/tmp"}, "excludes"},
        BadLine{{"--headless", "--watch"}, "excludes"},
        BadLine{{"--record", "/tmp"}, "--record: expected a new file"},
        BadLine{{"--record", ""}, "--record: the path is empty"},
        BadLine{{"--set", "domain=x"}, "--set: expected Type.field=VALUE, got \"domain=x\""},
        BadLine{{"--set", "A.b"}, "--set: expected Type.field=VALUE"},
        BadLine{{"--set", ".b=1"}, "--set: expected Type.field=VALUE"},
        BadLine{{"--set", "A.=1"}, "--set: expected Type.field=VALUE"},
        BadLine{{"--set"}, "--set"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace rs
