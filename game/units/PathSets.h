#pragma once

#include "game/units/UnitAnimationType.h"
#include "platform/core/Reflection.h"

namespace rs {

class Unit;

/// A unit to activate when the segment's progress reaches `Progress`.
struct ActivateSet {
  float Progress = 0;
  Handle<rs::Unit> Unit;

  static void Reflect(FieldList<ActivateSet>& f);
};

/// An animation state to play when the segment's progress reaches `Progress`.
struct AnimationSet {
  float Progress = 0;
  UnitAnimationType AnimationType = UnitAnimationType::Idle;

  static void Reflect(FieldList<AnimationSet>& f);
};

}  // namespace rs
