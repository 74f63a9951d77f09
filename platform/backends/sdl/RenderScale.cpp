#include "platform/backends/sdl/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace rs {

namespace {

/// The whole step at or below `scale`, within the range.
float StepAtOrBelow(float scale) {
  constexpr float kSteps = 1 / RenderScaleController::kStep;
  // A hair over, so that a scale a rounding error under a step stays on it.
  const float steps = std::floor(scale * kSteps + 1e-3f);
  return std::clamp(steps / kSteps, RenderScaleController::kMinScale,
                    RenderScaleController::kMaxScale);
}

}  // namespace

RenderScaleController RenderScaleController::Automatic(double budgetMs) {
  return RenderScaleController(true, kMaxScale, budgetMs);
}

RenderScaleController RenderScaleController::Fixed(float scale) {
  return RenderScaleController(false, std::clamp(scale, kMinScale, kMaxScale), kSixtyHzBudgetMs);
}

void RenderScaleController::AddFrame(double milliseconds) {
  if (!automatic_) return;
  dearestMs_ = std::max(dearestMs_, milliseconds);
  if (++frames_ == kFramesPerChoice) Choose();
}

void RenderScaleController::Choose() {
  const double dearest = dearestMs_;
  frames_ = 0;
  dearestMs_ = 0;
  const double aim = kAimAt * budgetMs_;
  if (dearest > kDropAbove * budgetMs_) {
    calmChoices_ = 0;
    // A frame's cost taken as its pixels': the width and height shrink by the root.
    const auto wanted = static_cast<float>(scale_ * std::sqrt(aim / dearest));
    scale_ = StepAtOrBelow(wanted);
    return;
  }
  const float up = StepAtOrBelow(scale_ + kStep);
  const double grown = static_cast<double>(up) / scale_;
  if (up > scale_ && dearest * grown * grown <= aim) {
    if (++calmChoices_ < kCalmChoicesToRaise) return;
    scale_ = up;
  }
  calmChoices_ = 0;
}

bool FrameStatsWindow::AddFrame(double milliseconds, float renderScale) {
  costs_[static_cast<size_t>(count_++)] = milliseconds;
  if (count_ < kFrames) return false;
  count_ = 0;
  std::array<double, kFrames> sorted = costs_;
  std::sort(sorted.begin(), sorted.end());
  stats_.frames = kFrames;
  stats_.medianMs = (sorted[kFrames / 2 - 1] + sorted[kFrames / 2]) / 2;
  stats_.maxMs = sorted.back();
  stats_.renderScale = renderScale;
  return true;
}

}  // namespace rs
