#include "game/flow/RunStatsPanel.h"

#include <string>

#include "game/flow/RunTally.h"
#include "platform/core/GameObject.h"

namespace rs {
namespace {

void CountUp(const Handle<UINumberAnimation>& label, int value) {
  UINumberAnimation* number = label.Get();
  if (!number) return;
  // Init takes its texts by view; these are the label's own, so they are copied first.
  const std::string prefix = number->prefix;
  const std::string postfix = number->postfix;
  number->Init(0, prefix, postfix);
  number->StartAnimation(value);
}

}  // namespace

void RunStatsPanel::Reflect(FieldList<RunStatsPanel>& f) {
  f.Field("kills", &RunStatsPanel::kills);
  f.Field("shots", &RunStatsPanel::shots);
  f.Field("accuracy", &RunStatsPanel::accuracy);
}

void RunStatsPanel::LateUpdate() {
  if (!countOwed_) return;
  countOwed_ = false;
  const RunTally* tally = RunTally::Current();
  const RunStats counts = tally ? tally->Counts() : RunStats{};
  CountUp(kills, counts.kills);
  CountUp(shots, counts.shots);
  CountUp(accuracy, counts.AccuracyPercent());
}

}  // namespace rs
