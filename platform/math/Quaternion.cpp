#include "platform/math/Quaternion.h"

#include <cmath>

#include <glm/ext/quaternion_common.hpp>
#include <glm/ext/quaternion_geometric.hpp>
#include <glm/ext/quaternion_trigonometric.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/Mathf.h"
#include "platform/math/PortableMath.h"

namespace rs {

namespace {

constexpr Vector3 kAxisX(1.0f, 0.0f, 0.0f);
constexpr Vector3 kAxisY(0.0f, 1.0f, 0.0f);
constexpr Vector3 kAxisZ(0.0f, 0.0f, 1.0f);

// Directions shorter than this carry no usable orientation.
constexpr float kDirectionEpsilon = 1e-6f;
// Below this cosine of the pitch the yaw and roll axes coincide and only their sum is defined;
// snapping roll to 0 there costs at most about this many radians.
constexpr float kGimbalEpsilon = 1e-5f;
// Above this cosine between the two quaternions slerp's sine divisor loses precision.
constexpr float kSlerpLinearThreshold = 0.9995f;

float WrapDegrees(float degrees) {
  const float wrapped = Mathf::Repeat(degrees, 360.0f);
  // Avoids reporting -0 for a zero angle.
  return wrapped == 0.0f ? 0.0f : wrapped;
}

// Any unit vector perpendicular to the unit vector v.
Vector3 Perpendicular(Vector3 v) {
  const Vector3 axis = glm::cross(v, std::fabs(v.x) < 0.9f ? kAxisX : kAxisY);
  return glm::normalize(axis);
}

Quaternion SameHemisphere(Quaternion a, Quaternion b) { return glm::dot(a, b) < 0.0f ? -b : b; }

/// glm::angleAxis, with the half angle's sine and cosine the same in every build.
Quaternion AxisRotation(float radians, Vector3 unitAxis) {
  const float half = radians * 0.5f;
  const float s = PortableMath::Sin(half);
  return Quaternion(PortableMath::Cos(half), unitAxis.x * s, unitAxis.y * s, unitAxis.z * s);
}

}  // namespace

Quaternion IdentityQuaternion() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

Quaternion Normalize(Quaternion q) {
  const float length = glm::length(q);
  if (!(length > 0.0f) || std::isinf(length)) return IdentityQuaternion();
  return q / length;
}

Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Quaternion Euler(float x, float y, float z) {
  const Quaternion qx = AxisRotation(x * Mathf::Deg2Rad, kAxisX);
  const Quaternion qy = AxisRotation(y * Mathf::Deg2Rad, kAxisY);
  const Quaternion qz = AxisRotation(z * Mathf::Deg2Rad, kAxisZ);
  return qy * qx * qz;
}

Vector3 EulerAngles(Quaternion q) {
  // Read the angles off R = Ry * Rx * Rz, whose entries (row, column) include
  //   R10 = cos x sin z,  R11 = cos x cos z,  R12 = -sin x,
  // and, once the roll is undone, (R * Rz(-z))00 = cos y and (R * Rz(-z))20 = -sin y.
  // Taking yaw from the roll-free matrix keeps it consistent with whatever roll was read, so
  // the angles rebuild the rotation even near straight up or down, where roll is ill-defined.
  // glm indexes matrices column first: R[row][col] is m[col][row].
  const glm::mat3 m = glm::mat3_cast(Normalize(q));
  const float r00 = m[0][0], r01 = m[1][0];
  const float r10 = m[0][1], r11 = m[1][1], r12 = m[2][1];
  const float r20 = m[0][2], r21 = m[1][2];
  const float cosX = PortableMath::Hypot(r10, r11);
  const float x = PortableMath::Atan2(-r12, cosX);
  // At straight up or down only yaw + roll is defined; roll is reported as 0.
  const float z = cosX > kGimbalEpsilon ? PortableMath::Atan2(r10, r11) : 0.0f;
  const float cosZ = PortableMath::Cos(z);
  const float sinZ = PortableMath::Sin(z);
  const float y = PortableMath::Atan2(r21 * sinZ - r20 * cosZ, r00 * cosZ - r01 * sinZ);
  return Vector3(WrapDegrees(x * Mathf::Rad2Deg), WrapDegrees(y * Mathf::Rad2Deg),
                 WrapDegrees(z * Mathf::Rad2Deg));
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
  const float length = glm::length(axis);
  if (!(length > kDirectionEpsilon)) return IdentityQuaternion();
  return AxisRotation(degrees * Mathf::Deg2Rad, axis / length);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  const float forwardLength = glm::length(forward);
  if (!(forwardLength > kDirectionEpsilon)) return IdentityQuaternion();
  const Vector3 f = forward / forwardLength;
  // Left-handed with Y up and Z forward: right = up x forward, the same formula glm's cross uses.
  const Vector3 right = glm::cross(up, f);
  const float rightLength = glm::length(right);
  if (!(rightLength > kDirectionEpsilon)) return FromToRotation(kAxisZ, f);
  const Vector3 r = right / rightLength;
  const Vector3 u = glm::cross(f, r);
  return Normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
  const float fromLength = glm::length(from);
  const float toLength = glm::length(to);
  if (!(fromLength > kDirectionEpsilon) || !(toLength > kDirectionEpsilon)) {
    return IdentityQuaternion();
  }
  const Vector3 a = from / fromLength;
  const Vector3 b = to / toLength;
  const float cosAngle = glm::dot(a, b);
  // The half-way quaternion (1 + cos, a x b) degenerates to zero for opposite directions, where
  // every perpendicular axis is equally short.
  if (cosAngle < -1.0f + kDirectionEpsilon) {
    const Vector3 axis = Perpendicular(a);
    return Quaternion(0.0f, axis.x, axis.y, axis.z);
  }
  const Vector3 axis = glm::cross(a, b);
  return Normalize(Quaternion(1.0f + cosAngle, axis.x, axis.y, axis.z));
}

Quaternion Lerp(Quaternion a, Quaternion b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t) {
  const Quaternion closer = SameHemisphere(a, b);
  return Normalize(a * (1.0f - t) + closer * t);
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  const Quaternion ua = Normalize(a);
  const Quaternion ub = SameHemisphere(ua, Normalize(b));
  const float cosAngle = glm::dot(ua, ub);
  if (cosAngle > kSlerpLinearThreshold) return Normalize(ua * (1.0f - t) + ub * t);
  const float angle = PortableMath::Acos(cosAngle);
  const float sinAngle = PortableMath::Sin(angle);
  const float wa = PortableMath::Sin((1.0f - t) * angle) / sinAngle;
  const float wb = PortableMath::Sin(t * angle) / sinAngle;
  return Normalize(ua * wa + ub * wb);
}

float Angle(Quaternion a, Quaternion b) {
  // atan2 of the relative rotation keeps small angles exact, where acos of a dot near 1 does not.
  const Quaternion relative = glm::conjugate(a) * b;
  const float sinHalf = glm::length(Vector3(relative.x, relative.y, relative.z));
  const float cosHalf = std::fabs(relative.w);
  return 2.0f * PortableMath::Atan2(sinHalf, cosHalf) * Mathf::Rad2Deg;
}

Quaternion Inverse(Quaternion q) {
  const float sqrLength = glm::dot(q, q);
  if (!(sqrLength > 0.0f) || std::isinf(sqrLength)) return IdentityQuaternion();
  return glm::conjugate(q) / sqrLength;
}

}  // namespace rs
