/*
 * Names the fields of the two kinds of set, so that authored data can fill the lists that
 * Unit::UpdateProgress works through.
 */
#include "game/units/PathSets.h"

#include "game/units/Unit.h"
#include "platform/core/GameObject.h"

namespace rs {

void ActivateSet::Reflect(FieldList<ActivateSet>& f) {
  f.Field("Progress", &ActivateSet::Progress);
  f.Field("Unit", &ActivateSet::Unit);
}

void AnimationSet::Reflect(FieldList<AnimationSet>& f) {
  f.Field("Progress", &AnimationSet::Progress);
  f.Field("AnimationType", &AnimationSet::AnimationType);
}

}  // namespace rs
