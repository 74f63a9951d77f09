/*
 * Checks how a link leaves the program: which links may open in a tab, how text is escaped for a
 * URL, and how OpenURL traces a request and then hands it to the installed handler. The system
 * handler is run with touch instead of a real opener, so its work shows as a file on disk. The
 * trace sink and the URL handler are global, so the fixture removes both after a test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/device/LinkUrl.h"
#include "platform/device/UrlEscape.h"
#include "platform/device/UrlHandler.h"
#include "tests/platform/audio/AudioTestSupport.h"

namespace rs::test {
namespace {

TEST(TabLinkTest, OnlyWebMailAndStoreLinksOpenInATab) {
  for (const char* link : {"https://www.facebook.com/railstrikestudio", "HTTP://host/a",
                           "mailto:team@example.com?subject=Hi", "market://details?id=com.a.b"})
    EXPECT_TRUE(IsTabLink(link)) << link;
  // The scheme has to stand at the very start with its colon, so a leading space, a missing colon
  // or a bare host name is refused too.
  for (const char* other :
       {"javascript:alert(1)", "JavaScript:alert(1)", "data:text/html,<p>x</p>", "blob:https://h/1",
        "file:///etc/passwd", "vbscript:x", "intent://x#Intent;end", "www.example.com", "",
        "https//no-colon", " https://lead-space"})
    EXPECT_FALSE(IsTabLink(other)) << other;
}

TEST(EscapeURL, KeepsTheUnreservedSetAndEncodesEverythingElseInTheFormFieldStyle) {
  // A space becomes a plus, so a real plus has to become %2B to stay distinct. Bytes are escaped
  // one by one: a two-byte character gives two escapes, and a zero byte does not end the text.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"AZaz09*-._", "AZaz09*-._"},
      {"a b", "a+b"},
      {"Device OS : 1\n\n", "Device+OS+%3A+1%0A%0A"},
      {"a+b&c=d?e/f#g%h~i'", "a%2Bb%26c%3Dd%3Fe%2Ff%23g%25h%7Ei%27"},
      {"didn't", "didn%27t"},
      {"\xC3\xA9\xE2\x82\xAC", "%C3%A9%E2%82%AC"},  // é and € as their UTF-8 bytes
      {std::string("a\0b", 3), "a%00b"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(EscapeURL(text), escaped) << text;
}

class OpenUrlTest : public ::testing::Test {
 protected:
  // The sink refers to a vector local to the test, so it must go even when an assertion ends the
  // test early.
  void TearDown() override {
    Trace::SetSink(nullptr);
    Application::SetUrlHandler(nullptr);
  }
};

TEST_F(OpenUrlTest, IsTracedAndHandedToTheHandlerWhenOneIsSet) {
  std::vector<nlohmann::json> events;
  Trace::SetSink([&](const std::string& line) { events.push_back(nlohmann::json::parse(line)); });
  Application::OpenURL("https://example.org/a b");  // no handler: traced only
  auto recorder = std::make_shared<RecordingUrlHandler>();
  Application::SetUrlHandler(recorder);
  Application::OpenURL("mailto:x@example.org?subject=Hi");
  // The trace has both calls, the recorder only the second, as it was installed between them.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["ev"], "open_url");
  EXPECT_EQ(events[0]["url"], "https://example.org/a b");
  EXPECT_EQ(events[1]["url"], "mailto:x@example.org?subject=Hi");
  EXPECT_EQ(recorder->urls, std::vector<std::string>{"mailto:x@example.org?subject=Hi"});
}

TEST_F(OpenUrlTest, TheSystemHandlerPassesTheUrlAsOneArgumentThatNoShellReads) {
  // `touch URL` stands in for the opener: a shell would run the part after ";" as a command.
  const auto folder = TempPath("rs-open-url");
  std::filesystem::create_directories(folder);
  // Passed as one argument, this names a single file. Read by a shell, the part after the
  // semicolon would create a file called injected, which is looked for below in both the folder
  // and the working directory.
  const std::string url = (folder / "page;touch injected $(id)").string();
  {
    SystemUrlHandler handler("touch");
    ASSERT_TRUE(handler.Open(url));
    // The file may appear only after Open has returned, so look for it up to 500 times, 10 ms
    // apart, about 5 s in all.
    for (int i = 0; i < 500 && !std::filesystem::exists(url); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(std::filesystem::exists(url));
  EXPECT_FALSE(std::filesystem::exists(folder / "injected"));
  EXPECT_FALSE(std::filesystem::exists("injected"));
  std::filesystem::remove_all(folder);
}

TEST_F(OpenUrlTest, TheSystemHandlerRefusesWhatTheOpenerWouldMisreadAndReportsAMissingOpener) {
  std::vector<std::string> errors;
  const int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  SystemUrlHandler handler("touch");
  // Empty text, a leading hyphen that the command would take for an option, and control characters
  // are refused, with one error for each of the five.
  for (const char* url : {"", "--help", "-n", "https://a.example/\nb", "x\x7F"})
    EXPECT_FALSE(handler.Open(url)) << url;
  EXPECT_EQ(errors.size(), 5u);
  // A command that does not exist makes Open return false as well, and the sixth error names it.
  SystemUrlHandler missing("rs-no-such-opener");
  EXPECT_FALSE(missing.Open("https://example.org"));
  Log::RemoveSink(sink);
  ASSERT_EQ(errors.size(), 6u);
  EXPECT_NE(errors.back().find("rs-no-such-opener"), std::string::npos) << errors.back();
}

}  // namespace
}  // namespace rs::test
