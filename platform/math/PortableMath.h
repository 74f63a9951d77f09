#pragma once

namespace rs {

/// The elementary functions of the gameplay and physics code, computed by the engine itself from
/// additions, multiplications, divisions and square roots alone, so that every build gives the
/// same bits for the same arguments: the C libraries' sinf, cosf, tanf, acosf and atan2f differ
/// between glibc (the desktop) and musl (the browser build) in the last bit for a percent or
/// more of arguments, which a run's trace would show. Each is evaluated in double precision and
/// rounded once to float: the correctly rounded result but for arguments within a hair of a
/// rounding boundary. Arguments far beyond a few thousand radians lose accuracy (not
/// determinism). NaN gives NaN; infinities give NaN as the C functions do.
class PortableMath {
 public:
  PortableMath() = delete;

  static float Sin(float radians);
  static float Cos(float radians);
  static float Tan(float radians);
  /// In [0, pi]; NaN outside [-1, 1].
  static float Acos(float x);
  /// The angle of (x, y) in [-pi, pi], with the C function's signs at zeros and infinities.
  static float Atan2(float y, float x);
  /// sqrt(x^2 + y^2) without overflow (every float's square fits in a double).
  static float Hypot(float x, float y);
};

}  // namespace rs
