#pragma once

// glm is used as it comes: no GLM_FORCE_* switches, so every translation unit that includes glm
// sees the same definitions. Its default constructors leave values uninitialised; write
// `Vector3 v{}` for zero and IdentityQuaternion() (platform/math/Quaternion.h) for no rotation.
#include <glm/ext/matrix_float4x4.hpp>
#include <glm/ext/quaternion_float.hpp>
#include <glm/ext/vector_float2.hpp>
#include <glm/ext/vector_float3.hpp>
#include <glm/ext/vector_float4.hpp>

namespace rs {

/// Two-component float vector; arithmetic operators are glm's, componentwise.
using Vector2 = glm::vec2;
/// Three-component float vector in engine space: X right, Y up, Z forward (left-handed).
using Vector3 = glm::vec3;
/// Four-component float vector.
using Vector4 = glm::vec4;
/// Unit quaternion for rotations; `q * v` rotates a Vector3 and `a * b` applies b first, then a.
using Quaternion = glm::quat;
/// Column-major 4x4 float matrix (`m[column][row]`), as glm stores it.
using Matrix4x4 = glm::mat4;

/// Blends from a to b by t clamped to [0,1], so t outside the range returns an end point.
Vector2 Lerp(Vector2 a, Vector2 b, float t);
/// Blends from a to b by t clamped to [0,1], so t outside the range returns an end point.
Vector3 Lerp(Vector3 a, Vector3 b, float t);
/// Blends from a to b by t without clamping, so t outside [0,1] extrapolates along the line.
Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
/// Blends from a to b by t without clamping, so t outside [0,1] extrapolates along the line.
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);

/// Returns the Euclidean length of v.
float Magnitude(Vector2 v);
/// Returns the Euclidean length of v.
float Magnitude(Vector3 v);
/// Returns the squared length of v, cheaper than Magnitude when only comparing lengths.
float SqrMagnitude(Vector2 v);
/// Returns the squared length of v, cheaper than Magnitude when only comparing lengths.
float SqrMagnitude(Vector3 v);
/// Returns the Euclidean distance between a and b.
float Distance(Vector2 a, Vector2 b);
/// Returns the Euclidean distance between a and b.
float Distance(Vector3 a, Vector3 b);

/// Returns v scaled to length 1, or zero when v is shorter than 1e-5 or not finite (never NaN).
Vector2 Normalized(Vector2 v);
/// Returns v scaled to length 1, or zero when v is shorter than 1e-5 or not finite (never NaN).
Vector3 Normalized(Vector3 v);

/// Returns the dot product of a and b.
float Dot(Vector2 a, Vector2 b);
/// Returns the dot product of a and b.
float Dot(Vector3 a, Vector3 b);
/// Returns the cross product; in engine space Cross(right, up) is forward: Cross(X, Y) = Z.
Vector3 Cross(Vector3 a, Vector3 b);

/// Moves current straight toward target by at most maxDistanceDelta, landing exactly on target
/// when it is that close; a negative delta moves away from target.
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
/// Moves current straight toward target by at most maxDistanceDelta, landing exactly on target
/// when it is that close; a negative delta moves away from target.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);

}  // namespace rs
