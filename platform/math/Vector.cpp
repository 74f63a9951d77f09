#include "platform/math/Vector.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/math/Mathf.h"

namespace rs {

namespace {

// Below this length a direction is noise; dividing by it would amplify rounding into garbage.
constexpr float kNormalizeEpsilon = 1e-5f;

template <typename V>
V LerpUnclampedImpl(V a, V b, float t) {
  // a + (b - a) can miss b by rounding; a move that reaches its end must land on it.
  if (t == 1.0f) return b;
  return a + (b - a) * t;
}

template <typename V>
V NormalizedImpl(V v) {
  const float length = glm::length(v);
  // The negated test also sends NaN lengths to zero; infinite ones would divide into NaN.
  if (!(length > kNormalizeEpsilon) || std::isinf(length)) return V(0.0f);
  return v / length;
}

template <typename V>
V MoveTowardsImpl(V current, V target, float maxDistanceDelta) {
  const V delta = target - current;
  const float sqrDistance = glm::dot(delta, delta);
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

}  // namespace

Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return LerpUnclampedImpl(a, b, t); }
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return LerpUnclampedImpl(a, b, t); }

float Magnitude(Vector2 v) { return glm::length(v); }
float Magnitude(Vector3 v) { return glm::length(v); }
float SqrMagnitude(Vector2 v) { return glm::dot(v, v); }
float SqrMagnitude(Vector3 v) { return glm::dot(v, v); }
float Distance(Vector2 a, Vector2 b) { return glm::length(b - a); }
float Distance(Vector3 a, Vector3 b) { return glm::length(b - a); }

Vector2 Normalized(Vector2 v) { return NormalizedImpl(v); }
Vector3 Normalized(Vector3 v) { return NormalizedImpl(v); }

float Dot(Vector2 a, Vector2 b) { return glm::dot(a, b); }
float Dot(Vector3 a, Vector3 b) { return glm::dot(a, b); }
Vector3 Cross(Vector3 a, Vector3 b) { return glm::cross(a, b); }

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  return MoveTowardsImpl(current, target, maxDistanceDelta);
}
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  return MoveTowardsImpl(current, target, maxDistanceDelta);
}

}  // namespace rs
