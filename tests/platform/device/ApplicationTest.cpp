/*
 * Checks how a request to quit is decided: a handler may refuse it, and without one, or when it
 * throws, the quit goes ahead. Application keeps the handler and the quitting flag as static state
 * shared by the whole process, so the fixture clears both before and after a test.
 */
#include "platform/device/Application.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace rs {
namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    Application::SetWantsToQuit(nullptr);
    Application::ResetQuit();
  }
};

TEST_F(ApplicationTest, WithoutAHandlerEveryQuitGoesThrough) {
  EXPECT_FALSE(Application::IsQuitting());
  Application::Quit();
  EXPECT_TRUE(Application::IsQuitting());
  Application::ResetQuit();
  EXPECT_FALSE(Application::IsQuitting());
}

TEST_F(ApplicationTest, TheHandlerIsAskedEachTimeAndCanKeepTheApplicationRunning) {
  int asked = 0;
  bool agree = false;
  Application::SetWantsToQuit([&] {
    ++asked;
    Application::Quit();  // asked from inside: ignored, not asked again
    return agree;
  });
  Application::Quit();
  EXPECT_FALSE(Application::IsQuitting());
  // The refusal leaves nothing pending, so the next Quit asks again: asked goes from 1 to 2, and
  // the third call adds nothing.
  agree = true;
  Application::Quit();
  EXPECT_TRUE(Application::IsQuitting());
  Application::Quit();  // already quitting: not asked
  EXPECT_EQ(asked, 2);
}

TEST_F(ApplicationTest, AFailingHandlerIsLoggedAndLetsTheQuitThrough) {
  std::vector<std::string> errors;
  const int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  Application::SetWantsToQuit([]() -> bool { throw std::runtime_error("save failed"); });
  Application::Quit();
  // The sink writes to the local errors by reference, so it has to go before an assertion can end
  // the test.
  Log::RemoveSink(sink);
  EXPECT_TRUE(Application::IsQuitting());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("save failed"), std::string::npos);
}

}  // namespace
}  // namespace rs
