#pragma once

#include "framework/ui/animation/UIFadeAnimation.h"
#include "platform/core/Component.h"

namespace rs {

/// The end screen's account of the run: each time the screen is shown it counts its labels up
/// from 0 to the run's kills, shots and accuracy (in percent), as the world counted them.
class RunStatsPanel : public Component {
 public:
  /// Marks the counts as owed; they start in this frame's after-frame step, once everything
  /// the screen's showing woke up has found its label.
  void OnEnable() override { countOwed_ = true; }
  /// Starts the owed counts from 0; a label left unset is skipped.
  void LateUpdate() override;

  /// Editor fields: kills, shots, accuracy.
  static void Reflect(FieldList<RunStatsPanel>& f);

  Handle<UINumberAnimation> kills;
  Handle<UINumberAnimation> shots;
  Handle<UINumberAnimation> accuracy;

 private:
  bool countOwed_ = false;
};

}  // namespace rs
