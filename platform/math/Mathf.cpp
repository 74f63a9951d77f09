/*
 * Scalar helpers that limit, blend, wrap and compare numbers without keeping state. The blends end
 * in LerpUnclamped, which settles the exact end point, and Clamp01 bounds their factor first where
 * extrapolation is unwanted. PingPong is likewise built on Repeat.
 */
#include "platform/math/Mathf.h"

#include <limits>

#include <algorithm>
#include <cmath>

namespace rs::Mathf {

float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

int SaturatingAdd(int a, int b) {
  int sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // Only operands of the same sign can overflow, so the sign of b tells which limit was passed.
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float Clamp01(float value) {
  // Written as a negation so that NaN, which fails every ordering comparison, also gives 0.
  if (!(value > 0.0f)) return 0.0f;
  if (value > 1.0f) return 1.0f;
  return value;
}

float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

float LerpUnclamped(float a, float b, float t) {
  // a + (b - a) can miss b by rounding; an animation that reaches its end must land on it.
  if (t == 1.0f) return b;
  return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

bool Approximately(float a, float b) {
  // The floor keeps the tolerance above zero, so the strict comparison still holds for two zeros.
  const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
  return std::fabs(b - a) < tolerance;
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  // Repeat(-1, 3): the floor is -1, so -1 + 3 = 2.
  const float wrapped = t - std::floor(t / length) * length;
  // Rounding can land a tiny negative t on exactly length; the range is half-open.
  if (wrapped >= length) return 0.0f;
  return Clamp(wrapped, 0.0f, length);
}

float PingPong(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  // PingPong(5, 3): Repeat(5, 6) is 5, and 3 - |5 - 3| = 1.
  return length - std::fabs(Repeat(t, length * 2.0f) - length);
}

float SmoothStep(float from, float to, float t) {
  const float x = Clamp01(t);
  const float eased = x * x * (3.0f - 2.0f * x);
  return LerpUnclamped(from, to, eased);
}

float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

float MoveTowards(float current, float target, float maxDelta) {
  // Never true for a negative maxDelta, so the step below then leads away from target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

}  // namespace rs::Mathf
