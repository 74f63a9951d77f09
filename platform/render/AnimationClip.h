#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/MathFields.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace rs {

class GameObject;

/// The property of its target object that an animation track drives.
enum class AnimatedProperty : int32_t {
  LocalPosition = 0,
  LocalEulerAngles = 1,
  LocalScale = 2,
  /// The object's own active flag: on for values of 0.5 and above.
  Active = 3,
};

template <>
struct EnumNames<AnimatedProperty> {
  static const std::array<std::pair<const char*, AnimatedProperty>, 4>& Names() {
    static const std::array<std::pair<const char*, AnimatedProperty>, 4> names{{
        {"localPosition", AnimatedProperty::LocalPosition},
        {"localEulerAngles", AnimatedProperty::LocalEulerAngles},
        {"localScale", AnimatedProperty::LocalScale},
        {"active", AnimatedProperty::Active},
    }};
    return names;
  }
};

/// One key of a track: authored as [time, [x, y, z]], or [time, true|false|number] for a flag.
struct AnimationKey {
  /// Seconds from the start of the clip.
  float time = 0;
  /// The value; a flag stores 1 or 0 in every component.
  Vector3 value{0, 0, 0};
};

/// Keys [[time, value], ...] for one property of one object below the animator.
struct AnimationTrack {
  /// Path of names from the animator's object to the target; "." is the object itself.
  std::string path = ".";
  /// What the track drives.
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  /// Kept sorted by time.
  std::vector<AnimationKey> keys;
  /// The track only moves what is drawn (a figure's limbs): the animator skips it while its
  /// engine is not drawn, which changes nothing else the game sees.
  bool visual = false;

  /// The value at `time`: the first key's before it, the last key's after it, linear between
  /// keys (the active flag steps: the last key at or before `time`). Zero without keys.
  Vector3 Sample(float time) const;

  /// Record fields: path, property, keys, visual.
  static void Reflect(FieldList<AnimationTrack>& f);

  // Working state of the animator playing the track; not part of the authored data.
  /// The object the path led to when the state was entered.
  Handle<GameObject> target;
  int8_t appliedActive = -1;  // the flag last applied, -1 for none yet
};

/// A short keyframed clip: tracks over `length` seconds.
struct AnimationClip {
  /// Seconds the clip lasts.
  float length = 0;
  /// What it drives.
  std::vector<AnimationTrack> tracks;

  /// Record fields: length, tracks.
  static void Reflect(FieldList<AnimationClip>& f);
};

template <>
struct FieldTraits<AnimationKey> {
  /// Reads [time, value]; faults are reported at the key.
  static void Read(AnimationKey& out, const nlohmann::json& v, FieldReader& r);
  static void Copy(AnimationKey& out, const AnimationKey& in, const CloneMap&) { out = in; }
};

}  // namespace rs
