#pragma once

#include <vector>

namespace rs {

/// One point of an AnimationCurve: the value at a time and the slopes arriving and leaving;
/// an infinite slope makes the curve hold this key's value until the next key (a step).
struct Keyframe {
  /// Time of the key; must be finite.
  float time = 0.0f;
  /// Value of the curve at time.
  float value = 0.0f;
  /// Slope (value per unit of time) with which the curve arrives at this key.
  float inTangent = 0.0f;
  /// Slope (value per unit of time) with which the curve leaves this key.
  float outTangent = 0.0f;
};

/// A value over time, drawn through keys with cubic Hermite segments and held flat outside them.
class AnimationCurve {
 public:
  /// Builds an empty curve, which evaluates to 0 everywhere.
  AnimationCurve() = default;
  /// Builds a curve from keys in any order; keys sharing a time keep their given order.
  /// Throws std::invalid_argument when a key's time is not finite.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// Builds a straight line from (timeStart, valueStart) to (timeEnd, valueEnd), held flat
  /// outside; equal times give a single key at valueStart.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  /// Builds an S-curve from (timeStart, valueStart) to (timeEnd, valueEnd) that starts and ends
  /// with zero slope; equal times give a single key at valueStart.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  /// Builds a flat curve of value with keys at timeStart and timeEnd (one key if they are equal).
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  /// Returns the curve's value at time without allocating: 0 when empty, the first or last
  /// key's value before or after the keys (and for a NaN time, the first key's value).
  float Evaluate(float time) const;

  /// Inserts key in time order, after any key with the same time, so a pair of keys at one time
  /// makes a jump. Throws std::invalid_argument when the key's time is not finite.
  void AddKey(Keyframe key);
  /// Returns the number of keys.
  int Length() const;
  /// Returns the keys sorted by time.
  const std::vector<Keyframe>& Keys() const;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace rs
