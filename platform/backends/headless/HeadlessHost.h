#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/host/Host.h"

namespace rs {

/// The host of a run without a window: nothing is drawn or shown, no event arrives but what an
/// input script or the autoplayer feeds, and every frame steps a fixed delta, or the time a
/// recorded session's frame stepped, so that a run is the same bit for bit every time. URLs the
/// game opens are only traced.
class HeadlessHost final : public Host {
 public:
  /// Steps every frame `fixedDelta` seconds but those a recorded session gives.
  explicit HeadlessHost(float fixedDelta) : fixedDelta_(fixedDelta) {}

  /// Draws nothing: the engine keeps the drawing step it has.
  void Attach(Engine&) override {}
  void Detach(Engine&) override {}
  /// Takes `seconds` as the times of the coming frames, the next frame's first.
  size_t ReplayFrameTimes(std::vector<float> seconds) override;
  float NextDelta() override;
  void PollEvents() override {}
  /// False once the application has quit.
  bool EndFrame() override;
  bool PlaysUntilClosed() const override { return false; }
  bool ShowsPictures() const override { return false; }
  std::shared_ptr<UrlHandler> MakeUrlHandler() const override { return nullptr; }

 private:
  float fixedDelta_;
  std::vector<float> replayed_;
  size_t nextReplayed_ = 0;
};

}  // namespace rs
