#include "platform/math/Random.h"

#include <array>

namespace rs {

namespace {

using State = std::array<std::uint32_t, 4>;

// SplitMix32-style finaliser: spreads consecutive seeds into unrelated, non-zero states.
std::uint32_t Mix(std::uint32_t& counter) {
  counter += 0x9E3779B9u;
  std::uint32_t z = counter;
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

State Seeded(std::uint32_t seed) {
  std::uint32_t counter = seed;
  State state{Mix(counter), Mix(counter), Mix(counter), Mix(counter)};
  // xoshiro's all-zero state is a fixed point that would only ever return 0.
  if ((state[0] | state[1] | state[2] | state[3]) == 0u) state[0] = 1u;
  return state;
}

State& GlobalState() {
  static State state = Seeded(0u);
  return state;
}

std::uint32_t RotateLeft(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// xoshiro128** step: 32 bits out, period 2^128 - 1.
std::uint32_t NextBits() {
  State& s = GlobalState();
  const std::uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = RotateLeft(s[3], 11);
  return result;
}

// Uniform in [0, bound) for bound > 0: draws landing in the incomplete last block of bound
// values are redrawn, so every result is equally likely (a plain modulo would favour low ones).
std::uint32_t Below(std::uint32_t bound) {
  const std::uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    const std::uint32_t bits = NextBits();
    if (bits >= threshold) return bits % bound;
  }
}

// Uniform in [-1, 1]. Each arithmetic step is its own statement so no compiler fuses the steps
// into one rounding (FMA contraction) and changes the result, or a rejection test, per platform.
float Signed() {
  const float unit = Random::Value();
  const float doubled = unit * 2.0f;
  return doubled - 1.0f;
}

}  // namespace

void Random::InitState(std::uint32_t seed) { GlobalState() = Seeded(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The span of two ints can exceed INT_MAX but always fits 32 unsigned bits.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                               static_cast<std::int64_t>(minInclusive));
  const std::int64_t result = static_cast<std::int64_t>(minInclusive) + Below(span);
  return static_cast<int>(result);
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float unit = Value();
  const float span = maxInclusive - minInclusive;
  const float offset = span * unit;
  const float result = minInclusive + offset;
  // Rounding in the sum can step just past the far bound; the bounds are promised inclusive.
  const float low = minInclusive < maxInclusive ? minInclusive : maxInclusive;
  const float high = minInclusive < maxInclusive ? maxInclusive : minInclusive;
  if (result < low) return low;
  if (result > high) return high;
  return result;
}

float Random::Value() {
  // 24 bits fill a float's significand exactly, and one correctly rounded division by
  // 2^24 - 1 reaches both 0 and 1 identically on every IEEE-754 platform.
  const std::uint32_t bits = NextBits() >> 8;
  return static_cast<float>(bits) / 16777215.0f;
}

Vector3 Random::InsideUnitSphere() {
  // Rejection from the cube, rather than radius and angles, stays clear of libm's sin, cos and
  // cbrt, whose last bits differ between platforms.
  for (;;) {
    // Named draws fix the order; the order of constructor arguments is up to the compiler.
    const float x = Signed();
    const float y = Signed();
    const float z = Signed();
    const float xx = x * x;
    const float yy = y * y;
    const float zz = z * z;
    const float xy = xx + yy;
    const float sqrLength = xy + zz;
    if (sqrLength <= 1.0f) return Vector3(x, y, z);
  }
}

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    const float x = Signed();
    const float y = Signed();
    const float xx = x * x;
    const float yy = y * y;
    const float sqrLength = xx + yy;
    if (sqrLength <= 1.0f) return Vector2(x, y);
  }
}

}  // namespace rs
