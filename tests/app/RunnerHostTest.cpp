#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "platform/core/Engine.h"
#include "platform/device/UrlHandler.h"
#include "platform/host/Host.h"
#include "tests/support/RunnerProcess.h"
#include "tests/support/TempDir.h"

namespace rs {
namespace {

/// A host a person would close, closed after `closeAfter` frames; it steps a fixed delta and
/// writes down how the runner drives it.
class FakeHost final : public Host {
 public:
  struct Calls {
    int attaches = 0;
    int detaches = 0;
    long polls = 0;
    long deltas = 0;
    long draws = 0;
    long framesEnded = 0;
    /// The attached engine's frame count when it was detached: it was still there.
    long detachedAtFrame = -1;
  };

  FakeHost(long closeAfter, Calls& calls) : closeAfter_(closeAfter), calls_(calls) {}

  void Attach(Engine& engine) override {
    ++calls_.attaches;
    attached_ = &engine;
    std::function<void()> own = engine.onDraw;
    engine.onDraw = [this, own] {
      ++calls_.draws;
      if (own) own();
    };
  }
  void Detach(Engine& engine) override {
    if (&engine != attached_) return;
    ++calls_.detaches;
    calls_.detachedAtFrame = static_cast<long>(engine.Time().FrameCount());
    attached_ = nullptr;
  }
  float NextDelta() override {
    ++calls_.deltas;
    return 1.0f / 60;
  }
  void PollEvents() override { ++calls_.polls; }
  bool EndFrame() override { return ++calls_.framesEnded < closeAfter_; }
  bool PlaysUntilClosed() const override { return true; }
  bool ShowsPictures() const override { return false; }
  std::shared_ptr<UrlHandler> MakeUrlHandler() const override { return nullptr; }

 private:
  long closeAfter_;
  Calls& calls_;
  const Engine* attached_ = nullptr;
};

Options Parse(std::vector<std::string> args) {
  std::ostringstream help;
  std::optional<Options> options = ParseCommandLine(args, help);
  EXPECT_TRUE(options.has_value());
  return options.value_or(Options{});
}

/// Runs the runner in-process on `options`, with the host `openHost` gives; the summary line
/// it prints goes to `summary`.
int RunInProcess(const Options& options, HostOpener openHost, std::string& summary) {
  std::ostringstream out;
  std::streambuf* const stdoutBuffer = std::cout.rdbuf(out.rdbuf());
  int status = -1;
  try {
    status = openHost ? Runner(options, std::move(openHost)).Run() : Runner(options).Run();
  } catch (...) {
    std::cout.rdbuf(stdoutBuffer);
    throw;
  }
  std::cout.rdbuf(stdoutBuffer);
  summary = out.str();
  return status;
}

TEST(RunnerHostTest, AScriptedRunPlaysThroughAnyHostAsItDoesHeadless) {
  test::TempDir dir;
  // Each run has folders of its own: the second would otherwise find the first one's
  // preferences and downloads.
  auto with = [&](const std::string& name, std::vector<std::string> args) {
    std::filesystem::create_directories(dir / name);
    for (std::string arg : {"--input", "input/title-tap.json", "--seed", "3", "--data-dir",
                            "DIR/data", "--cache-dir", "DIR/cache", "--trace", "DIR/trace.jsonl"})
      args.push_back(arg.starts_with("DIR/") ? (dir / name).string() + arg.substr(3) : arg);
    return Parse(args);
  };

  std::string headlessSummary;
  ASSERT_EQ(
      RunInProcess(with("headless", {"--headless", "--frames", "300"}), nullptr, headlessSummary),
      0);

  FakeHost::Calls calls;
  std::string hostSummary;
  // Without --headless or --frames: the run plays until the host is closed.
  ASSERT_EQ(
      RunInProcess(
          with("host", {}), [&](const Options&) { return std::make_unique<FakeHost>(300, calls); },
          hostSummary),
      0);

  EXPECT_EQ(test::ReadFile(dir / "host/trace.jsonl"), test::ReadFile(dir / "headless/trace.jsonl"));
  EXPECT_EQ(hostSummary, headlessSummary);
  // The script's two taps after the title were fed: it played a run, not an idle title.
  EXPECT_NE(hostSummary.find(R"("frames":300,"shots":2)"), std::string::npos) << hostSummary;
  EXPECT_EQ(calls.attaches, 1);
  EXPECT_EQ(calls.detaches, 1);
  EXPECT_EQ(calls.detachedAtFrame, 300) << "detached while its engine was still there";
  for (long count : {calls.polls, calls.deltas, calls.draws, calls.framesEnded})
    EXPECT_EQ(count, 300);
}

}  // namespace
}  // namespace rs
