#pragma once

namespace rs::Mathf {

/// Pi as a float.
inline constexpr float PI = 3.14159265358979323846f;
/// Multiply degrees by this to get radians.
inline constexpr float Deg2Rad = PI / 180.0f;
/// Multiply radians by this to get degrees.
inline constexpr float Rad2Deg = 180.0f / PI;
/// The smallest positive (denormal) float, the tolerance floor of Approximately.
inline constexpr float Epsilon = 1.401298464e-45f;

/// Returns value limited to [min, max]; below min gives min, otherwise above max gives max.
float Clamp(float value, float min, float max);
/// Returns value limited to [min, max]; below min gives min, otherwise above max gives max.
int Clamp(int value, int min, int max);
/// Returns a + b, held at the largest or smallest int instead of wrapping past it.
int SaturatingAdd(int a, int b);
/// Returns value limited to [0, 1]; NaN gives 0 so a bad blend factor picks the start point.
float Clamp01(float value);

/// Blends from a to b by t clamped to [0, 1]; t = 0 returns exactly a and t = 1 exactly b.
float Lerp(float a, float b, float t);
/// Blends from a to b by t without clamping, extrapolating outside [0, 1].
float LerpUnclamped(float a, float b, float t);
/// Returns where value lies between a and b as a factor in [0, 1]; 0 when a equals b.
float InverseLerp(float a, float b, float value);

/// True when a and b differ by less than a millionth of the larger magnitude (or both are ~0).
bool Approximately(float a, float b);

/// Wraps t into [0, length), like a modulo that is positive for negative t; 0 when length <= 0.
float Repeat(float t, float length);
/// Bounces t back and forth between 0 and length; 0 when length <= 0.
float PingPong(float t, float length);
/// Eases from `from` to `to` with 3t^2 - 2t^3 for t clamped to [0, 1].
float SmoothStep(float from, float to, float t);

/// Returns 1 for zero and positive f, -1 for negative f.
float Sign(float f);
/// Moves current toward target by at most maxDelta without overshooting; a negative maxDelta
/// moves away.
float MoveTowards(float current, float target, float maxDelta);

}  // namespace rs::Mathf
