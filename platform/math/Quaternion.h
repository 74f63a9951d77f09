#pragma once

#include "platform/math/Vector.h"

// Rotations follow the engine convention: left-handed, X right, Y up, Z forward, angles in
// degrees. A positive angle about an axis turns clockwise when looking along the axis, so
// positive Y turns +Z toward +X and positive X pitches +Z down. Rotate a vector with `q * v`;
// `a * b` applies b first, then a.

namespace rs {

/// The rotation that leaves every vector unchanged.
Quaternion IdentityQuaternion();

/// Builds the rotation that turns z degrees about Z, then x about X, then y about Y
/// (q = qY * qX * qZ).
Quaternion Euler(Vector3 degrees);
/// Builds the rotation that turns z degrees about Z, then x about X, then y about Y.
Quaternion Euler(float x, float y, float z);
/// Decomposes q into the Euler angles Euler() takes, each in [0, 360); at straight up or down
/// pitch the roll is reported as 0 and the yaw carries the whole turn.
Vector3 EulerAngles(Quaternion q);

/// Builds the rotation of the given degrees about axis (any length); a zero axis gives identity.
Quaternion AngleAxis(float degrees, Vector3 axis);
/// Builds the rotation whose +Z is forward and whose +Y is as close to up as possible; a zero
/// forward gives identity and a forward parallel to up turns +Z onto forward by the shortest arc.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3(0.0f, 1.0f, 0.0f));
/// Builds the shortest rotation that turns direction from onto direction to; opposite
/// directions give a half turn about some perpendicular axis and a zero vector gives identity.
Quaternion FromToRotation(Vector3 from, Vector3 to);

/// Blends a toward b the shorter way by t clamped to [0, 1] and normalises the result.
Quaternion Lerp(Quaternion a, Quaternion b, float t);
/// Blends a toward b the shorter way by t without clamping and normalises the result.
Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
/// Interpolates a toward b the shorter way at constant angular speed, t clamped to [0, 1].
Quaternion Slerp(Quaternion a, Quaternion b, float t);
/// Interpolates a toward b the shorter way at constant angular speed, t not clamped.
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);

/// Returns the angle in degrees, in [0, 180], of the rotation that takes a to b.
float Angle(Quaternion a, Quaternion b);
/// Returns the rotation that undoes q; a zero quaternion, which has no inverse, gives identity.
Quaternion Inverse(Quaternion q);
/// Returns q scaled to unit length; a zero or non-finite quaternion gives identity.
Quaternion Normalize(Quaternion q);

}  // namespace rs
