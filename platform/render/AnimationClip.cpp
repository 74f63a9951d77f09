/*
 * Evaluates keyframe tracks at a given time and maps clips, tracks and keys to their authored
 * records. Sampling relies on keys sorted by time, an order that reading does not establish.
 */
#include "platform/render/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rs {

Vector3 AnimationTrack::Sample(float time) const {
  if (keys.empty()) return Vector3(0, 0, 0);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key later than `time`. The two checks above ensure it has a predecessor and is
  // not the end. Between (0, 0) and (2, 10), time 0.5 gives a factor of 0.25 and the value 2.5.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const AnimationKey& key) { return t < key.time; });
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  if (property == AnimatedProperty::Active || b.time <= a.time) return a.value;
  return LerpUnclamped(a.value, b.value, (time - a.time) / (b.time - a.time));
}

void AnimationTrack::Reflect(FieldList<AnimationTrack>& f) {
  f.Field("path", &AnimationTrack::path);
  f.Field("property", &AnimationTrack::property);
  f.Field("keys", &AnimationTrack::keys);
  f.Field("visual", &AnimationTrack::visual);
}

void AnimationClip::Reflect(FieldList<AnimationClip>& f) {
  f.Field("length", &AnimationClip::length);
  f.Field("tracks", &AnimationClip::tracks);
}

void FieldTraits<AnimationKey>::Read(AnimationKey& out, const nlohmann::json& v, FieldReader& r) {
  if (!v.is_array() || v.size() != 2) r.Fail("expected a key [time, value]");
  {
    // The inner block ends this path step before the one for the value begins.
    const JsonPathStep at(r, size_t{0});
    FieldTraits<float>::Read(out.time, v[0], r);
  }
  const JsonPathStep at(r, size_t{1});
  const nlohmann::json& value = v[1];
  if (value.is_boolean()) {
    // Flags and bare numbers fill all three components, so [1, 2] on a scale track means (2, 2,
    // 2).
    out.value = Vector3(value.get<bool>() ? 1.0f : 0.0f);
  } else if (value.is_number()) {
    float number = 0;
    FieldTraits<float>::Read(number, value, r);
    out.value = Vector3(number);
  } else if (value.is_array()) {
    FieldTraits<Vector3>::Read(out.value, value, r);
  } else {
    FailType(r, "a value [x, y, z], a number or a boolean", value);
  }
}

}  // namespace rs
