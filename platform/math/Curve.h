#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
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
  std::span<const Keyframe> Keys() const {
    return count_ <= kInlineKeys ? std::span<const Keyframe>(inlineKeys_.data(), count_)
                                 : std::span<const Keyframe>(spilledKeys_);
  }

 private:
  /// Curves of up to this many keys (the shapes above, most authored ones) keep them in place:
  /// making or copying one, as every copy of a component does, takes nothing from the heap.
  static constexpr std::size_t kInlineKeys = 4;

  /// Checks and sorts `keys` in place.
  static void Sort(std::span<Keyframe> keys);
  /// Takes at most kInlineKeys keys, checked and sorted.
  void Assign(std::span<Keyframe> keys);
  /// A curve of the few keys of one of the shapes above.
  static AnimationCurve Of(std::initializer_list<Keyframe> keys);

  std::array<Keyframe, kInlineKeys> inlineKeys_{};
  std::size_t count_ = 0;
  std::vector<Keyframe> spilledKeys_;  // every key, once there are more than kInlineKeys
};

}  // namespace rs
