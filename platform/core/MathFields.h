#pragma once

#include <cstdint>

#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/math/Curve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace rs {

/// A set of the 32 layers, authored as a list of layer numbers or as the mask itself.
struct LayerMask {
  uint32_t value = 0;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  static LayerMask Everything() { return {0xFFFFFFFFu}; }
};

namespace detail {
/// Reads `count` numbers from an array of exactly that size.
void ReadFloats(float* out, int count, const nlohmann::json& value, FieldReader& reader);
}  // namespace detail

template <glm::length_t N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static void Read(V& out, const nlohmann::json& v, FieldReader& r) {
    detail::ReadFloats(&out[0], N, v, r);
  }
  static void Copy(V& out, const V& in, const CloneMap&) { out = in; }
};

/// Rotations are authored as Euler degrees [x, y, z].
template <>
struct FieldTraits<Quaternion> {
  static void Read(Quaternion& out, const nlohmann::json& v, FieldReader& r);
  static void Copy(Quaternion& out, const Quaternion& in, const CloneMap&) { out = in; }
};

template <>
struct FieldTraits<Color> {
  static void Read(Color& out, const nlohmann::json& v, FieldReader& r);
  static void Copy(Color& out, const Color& in, const CloneMap&) { out = in; }
};

template <>
struct FieldTraits<AnimationCurve> {
  static void Read(AnimationCurve& out, const nlohmann::json& v, FieldReader& r);
  static void Copy(AnimationCurve& out, const AnimationCurve& in, const CloneMap&) { out = in; }
};

template <>
struct FieldTraits<LayerMask> {
  static void Read(LayerMask& out, const nlohmann::json& v, FieldReader& r);
  static void Copy(LayerMask& out, const LayerMask& in, const CloneMap&) { out = in; }
};

}  // namespace rs
