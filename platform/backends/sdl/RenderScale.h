#pragma once

#include <array>

namespace rs {

/// The scale the 3D view is drawn at, as a fraction of the drawable's width and height (the
/// user interface is always drawn at full size): fixed, or chosen every few frames from what
/// the frames cost, so that a frame fits its budget.
///
/// Automatic, it starts at full scale. Every kFramesPerChoice frames it looks at the dearest of
/// them: one over kDropAbove of the budget lowers the scale at once, by as much as drawing
/// fewer pixels would take to bring it to kAimAt of the budget; kCalmChoicesToRaise choices in
/// a row whose dearest frame would still fit within kAimAt of the budget drawn one step larger
/// raise it one step. The price of a step up is guessed as if the whole frame grew with its
/// pixels, which overstates it, so a raise is never followed by a drop unless the scene gets
/// dearer: the scale does not flicker between two steps. Scales are whole steps of kStep.
class RenderScaleController {
 public:
  static constexpr float kMinScale = 0.5f;
  static constexpr float kMaxScale = 1.0f;
  static constexpr float kStep = 0.05f;
  /// A frame's budget at 60 frames a second.
  static constexpr double kSixtyHzBudgetMs = 1000.0 / 60.0;
  static constexpr int kFramesPerChoice = 8;
  static constexpr int kCalmChoicesToRaise = 4;
  static constexpr double kDropAbove = 0.9;
  static constexpr double kAimAt = 0.7;

  /// Chooses the scale itself, for frames of `budgetMs` milliseconds.
  static RenderScaleController Automatic(double budgetMs = kSixtyHzBudgetMs);
  /// Keeps `scale`, clamped to [kMinScale, kMaxScale].
  static RenderScaleController Fixed(float scale);

  /// True when it chooses the scale itself.
  bool IsAutomatic() const { return automatic_; }
  /// The scale the next frame is drawn at.
  float Scale() const { return scale_; }
  /// Takes what a frame drawn at Scale() cost, in milliseconds; a fixed scale ignores it.
  void AddFrame(double milliseconds);

 private:
  RenderScaleController(bool automatic, float scale, double budgetMs)
      : automatic_(automatic), scale_(scale), budgetMs_(budgetMs) {}
  void Choose();

  bool automatic_;
  float scale_;
  double budgetMs_;
  double dearestMs_ = 0;
  int frames_ = 0;
  int calmChoices_ = 0;
};

/// What a run of frames cost, for the frame statistics: their median and dearest cost and the
/// scale the last of them was drawn at.
struct FrameStats {
  int frames = 0;
  double medianMs = 0;
  double maxMs = 0;
  float renderScale = 1;
};

/// Gathers the cost of each frame and hands back the statistics of every kFrames of them;
/// allocates nothing.
class FrameStatsWindow {
 public:
  static constexpr int kFrames = 60;

  /// Takes a frame's cost and the scale it was drawn at; true when it completes a window, whose
  /// statistics Stats() then holds until the next one completes.
  bool AddFrame(double milliseconds, float renderScale);
  const FrameStats& Stats() const { return stats_; }

 private:
  std::array<double, kFrames> costs_{};
  int count_ = 0;
  FrameStats stats_;
};

}  // namespace rs
