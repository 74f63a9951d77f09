#include "platform/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

namespace rs {

namespace {

bool EarlierThan(const Keyframe& lhs, const Keyframe& rhs) { return lhs.time < rhs.time; }

// Sorting with a NaN time would break the ordering every search relies on.
void RequireFiniteTime(const Keyframe& key) {
  if (!std::isfinite(key.time)) {
    throw std::invalid_argument("AnimationCurve: key time must be finite, got " +
                                std::to_string(key.time));
  }
}

// Cubic Hermite between left and right at the fraction s of the interval; the slopes are per
// unit of time, so they are scaled by the interval's duration to act on s.
float Hermite(const Keyframe& left, const Keyframe& right, float s) {
  const float duration = right.time - left.time;
  const float m0 = left.outTangent * duration;
  const float m1 = right.inTangent * duration;
  if (!std::isfinite(m0) || !std::isfinite(m1)) return left.value;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * left.value + h10 * m0 + h01 * right.value + h11 * m1;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::for_each(keys_.begin(), keys_.end(), RequireFiniteTime);
  std::stable_sort(keys_.begin(), keys_.end(), EarlierThan);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve(
      {Keyframe{timeStart, valueStart, slope, slope}, Keyframe{timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
  return AnimationCurve(
      {Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, value, 0.0f, 0.0f}});
  return AnimationCurve(
      {Keyframe{timeStart, value, 0.0f, 0.0f}, Keyframe{timeEnd, value, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (std::isnan(time) || time < keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // front <= time < back, so the first key later than time exists and is not the first key;
  // at a jump (keys sharing a time) this picks the later key, as the curve reads just after it.
  // With two keys (most curves) that is the second.
  const auto right =
      keys_.size() == 2
          ? keys_.begin() + 1
          : std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& key) { return t < key.time; });
  const Keyframe& left = *std::prev(right);
  const float s = (time - left.time) / (right->time - left.time);
  return Hermite(left, *right, s);
}

void AnimationCurve::AddKey(Keyframe key) {
  RequireFiniteTime(key);
  const auto position = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierThan);
  keys_.insert(position, key);
}

int AnimationCurve::Length() const { return static_cast<int>(keys_.size()); }

const std::vector<Keyframe>& AnimationCurve::Keys() const { return keys_; }

}  // namespace rs
