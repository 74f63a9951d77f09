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

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  if (keys.size() <= kInlineKeys) {
    Assign(keys);
  } else {
    Sort(keys);
    count_ = keys.size();
    spilledKeys_ = std::move(keys);
  }
}

void AnimationCurve::Sort(std::span<Keyframe> keys) {
  std::for_each(keys.begin(), keys.end(), RequireFiniteTime);
  // Keys given in order stay as they are; sorting them would only take a buffer.
  if (!std::is_sorted(keys.begin(), keys.end(), EarlierThan))
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
}

void AnimationCurve::Assign(std::span<Keyframe> keys) {
  Sort(keys);
  count_ = keys.size();
  std::copy(keys.begin(), keys.end(), inlineKeys_.begin());
}

AnimationCurve AnimationCurve::Of(std::initializer_list<Keyframe> keys) {
  std::array<Keyframe, kInlineKeys> sorted{};
  std::copy(keys.begin(), keys.end(), sorted.begin());
  AnimationCurve curve;
  curve.Assign(std::span<Keyframe>(sorted.data(), keys.size()));
  return curve;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
  if (timeStart == timeEnd) return Of({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return Of(
      {Keyframe{timeStart, valueStart, slope, slope}, Keyframe{timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
  if (timeStart == timeEnd) return Of({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
  return Of({Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  if (timeStart == timeEnd) return Of({Keyframe{timeStart, value, 0.0f, 0.0f}});
  return Of({Keyframe{timeStart, value, 0.0f, 0.0f}, Keyframe{timeEnd, value, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
  const std::span<const Keyframe> keys = Keys();
  if (keys.empty()) return 0.0f;
  if (std::isnan(time) || time < keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // front <= time < back, so the first key later than time exists and is not the first key;
  // at a jump (keys sharing a time) this picks the later key, as the curve reads just after it.
  // With two keys (most curves) that is the second.
  const auto right =
      keys.size() == 2
          ? keys.begin() + 1
          : std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const Keyframe& key) { return t < key.time; });
  const Keyframe& left = *std::prev(right);
  const float s = (time - left.time) / (right->time - left.time);
  return Hermite(left, *right, s);
}

void AnimationCurve::AddKey(Keyframe key) {
  RequireFiniteTime(key);
  if (count_ == kInlineKeys) spilledKeys_.assign(inlineKeys_.begin(), inlineKeys_.end());
  if (count_ >= kInlineKeys) {
    spilledKeys_.insert(
        std::upper_bound(spilledKeys_.begin(), spilledKeys_.end(), key, EarlierThan), key);
  } else {
    const auto end = inlineKeys_.begin() + static_cast<std::ptrdiff_t>(count_);
    const auto position = std::upper_bound(inlineKeys_.begin(), end, key, EarlierThan);
    std::copy_backward(position, end, end + 1);
    *position = key;
  }
  ++count_;
}

int AnimationCurve::Length() const { return static_cast<int>(Keys().size()); }

}  // namespace rs
