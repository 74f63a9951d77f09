/*
 * Checks the windowless host's two jobs: handing out frame deltas and deciding when a run ends.
 * Recorded times are used up one per NextDelta call, and then the constructor's fixed delta
 * returns. The second test steps an attached engine by hand and reads the end of the run from
 * EndFrame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/backends/headless/HeadlessHost.h"
#include "platform/core/Engine.h"
#include "platform/device/Application.h"

namespace {

using rs::HeadlessHost;

std::vector<float> Deltas(HeadlessHost& host, int frames) {
  std::vector<float> deltas;
  for (int i = 0; i < frames; ++i) deltas.push_back(host.NextDelta());
  return deltas;
}

TEST(HeadlessHostTest, StepsARecordedSessionsTimesThenItsFixedDelta) {
  HeadlessHost host(0.25f);
  EXPECT_EQ(Deltas(host, 2), (std::vector<float>{0.25f, 0.25f}));
  EXPECT_EQ(host.ReplayFrameTimes({0.5f, 0.125f}), 2u);
  EXPECT_EQ(Deltas(host, 3), (std::vector<float>{0.5f, 0.125f, 0.25f}));
  // A run started again replays from its first frame; one without a recording at the fixed delta.
  EXPECT_EQ(host.ReplayFrameTimes({0.5f}), 1u);
  EXPECT_EQ(Deltas(host, 2), (std::vector<float>{0.5f, 0.25f}));
  EXPECT_EQ(host.ReplayFrameTimes({}), 0u);
  EXPECT_EQ(Deltas(host, 1), (std::vector<float>{0.25f}));
}

TEST(HeadlessHostTest, EndsTheRunOnceTheApplicationQuitsAndShowsNothing) {
  rs::Engine engine;
  HeadlessHost host(1.0f / 60);
  bool drawn = false;
  engine.onDraw = [&] { drawn = true; };
  host.Attach(engine);
  EXPECT_FALSE(engine.IsDrawn());
  engine.Step(1.0f / 60);
  EXPECT_TRUE(drawn) << "the engine keeps its own drawing step";
  EXPECT_TRUE(host.EndFrame());
  rs::Application::Quit();
  EXPECT_FALSE(host.EndFrame());
  // Quit is a static call whose effect outlives this host and engine, so it is undone here;
  // otherwise EndFrame in a later test would report the end at once.
  rs::Application::ResetQuit();
  host.Detach(engine);
  EXPECT_FALSE(host.PlaysUntilClosed());
  EXPECT_FALSE(host.ShowsPictures());
  EXPECT_FALSE(host.ScreenshotPending());
  EXPECT_EQ(host.MakeUrlHandler(), nullptr) << "URLs are only traced";
}

}  // namespace
