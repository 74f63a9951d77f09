/*
 * Checks the quaternion functions against rotations that can be worked out by hand: Euler angles
 * both ways, axis and look rotations, shortest arcs, blending, angles and inverses. The first
 * parameterised suite fixes the turning direction and axis order, and later tests use Euler as
 * their yardstick, so a failure there can spread to the rest. Results are compared as turned
 * vectors or as the angle between rotations, because q and -q, or different angle triples, can
 * mean the same turn. Degenerate input such as zero vectors, opposite directions and zero
 * quaternions must give a finite, defined result.
 */
#include "platform/math/Quaternion.h"

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <glm/ext/quaternion_geometric.hpp>

#include "platform/math/Mathf.h"
#include "platform/math/Vector.h"
#include "tests/platform/math/MathExpect.h"

namespace rs {
namespace {

using test::IsFinite;
using test::SameRotation;
using test::VectorNear;

const Vector3 kRight(1.0f, 0.0f, 0.0f);
const Vector3 kUp(0.0f, 1.0f, 0.0f);
const Vector3 kForward(0.0f, 0.0f, 1.0f);

// The three degrees are turns about the x, y and z axes, and expected is where input ends up after
// them.
struct EulerCase {
  Vector3 degrees;
  Vector3 input;
  Vector3 expected;
};
/// A vector as a test name has it: "x,y,z".
std::string Named(Vector3 v) {
  // The default stream format drops trailing zeros, so the forward axis reads 0,0,1.
  std::ostringstream text;
  text << v.x << "," << v.y << "," << v.z;
  return text.str();
}
// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the struct. Without it the parameter would be printed as raw bytes.
void PrintTo(const EulerCase& c, std::ostream* os) {
  *os << Named(c.degrees) << "_turns_" << Named(c.input) << "_onto_" << Named(c.expected);
}

// TEST_P needs a fixture type of its own to tie the cases to the test; it carries no state.
class EulerConventionTest : public testing::TestWithParam<EulerCase> {};

// Single-axis cases pin the handedness; the two-axis ones pin the order (Z, then X, then Y),
// each giving a different answer if the order were reversed.
TEST_P(EulerConventionTest, RotatesLeftHandedInZXYOrder) {
  const EulerCase& c = GetParam();
  EXPECT_TRUE(VectorNear(Euler(c.degrees) * c.input, c.expected, 1e-6f));
  // The overload with three floats must agree with the one taking a vector.
  EXPECT_TRUE(
      VectorNear(Euler(c.degrees.x, c.degrees.y, c.degrees.z) * c.input, c.expected, 1e-6f));
}

// Traced for 90, 0, 90: the roll takes right to up, then the pitch takes up to forward. For 90,
// 90, 0 the pitch leaves right alone and the yaw takes it to minus forward.
INSTANTIATE_TEST_SUITE_P(Axes, EulerConventionTest,
                         testing::Values(EulerCase{{0.0f, 90.0f, 0.0f}, kForward, kRight},
                                         EulerCase{{90.0f, 0.0f, 0.0f}, kForward, -kUp},
                                         EulerCase{{0.0f, 0.0f, 90.0f}, kRight, kUp},
                                         EulerCase{{0.0f, -90.0f, 0.0f}, kForward, -kRight},
                                         EulerCase{{0.0f, 180.0f, 0.0f}, kRight, -kRight},
                                         EulerCase{{0.0f, 90.0f, 90.0f}, kRight, kUp},
                                         EulerCase{{90.0f, 90.0f, 0.0f}, kRight, -kForward},
                                         EulerCase{{90.0f, 0.0f, 90.0f}, kRight, kForward}));

TEST(QuaternionTest, AngleAxisMatchesEulerAndAcceptsAnyAxisLength) {
  EXPECT_TRUE(SameRotation(AngleAxis(90.0f, kUp), Euler(0.0f, 90.0f, 0.0f), 1e-4f));
  // An axis of length 5 must be normalised first, or the vector part would be five times too long
  // for its w.
  EXPECT_TRUE(
      SameRotation(AngleAxis(30.0f, Vector3(5.0f, 0.0f, 0.0f)), Euler(30.0f, 0.0f, 0.0f), 1e-4f));
  EXPECT_TRUE(SameRotation(AngleAxis(-45.0f, kForward), Euler(0.0f, 0.0f, -45.0f), 1e-4f));
  // A zero axis has no direction to normalise, so the result is the identity whatever the angle.
  // The tolerance of 0 asks for an exact match.
  EXPECT_TRUE(SameRotation(AngleAxis(120.0f, Vector3(0.0f)), IdentityQuaternion(), 0.0f));
  EXPECT_TRUE(IsFinite(AngleAxis(120.0f, Vector3(0.0f))));
}

TEST(QuaternionTest, EulerAnglesRecoversPrincipalAnglesInZeroTo360) {
  struct Case {
    Vector3 in;
    Vector3 out;
  };
  // Yaw and roll wrap into range: 400 becomes 40 and -30 becomes 330. A pitch of 300 is the same
  // as -60, within 90 of level, so that triple comes back unchanged.
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {{10.0f, 20.0f, 30.0f}, {10.0f, 20.0f, 30.0f}},
      {{-10.0f, 0.0f, 0.0f}, {350.0f, 0.0f, 0.0f}},
      {{0.0f, -90.0f, 0.0f}, {0.0f, 270.0f, 0.0f}},
      {{45.0f, 400.0f, -30.0f}, {45.0f, 40.0f, 330.0f}},
      {{300.0f, 170.0f, 200.0f}, {300.0f, 170.0f, 200.0f}},
      // Past straight down the same rotation has the principal form with pitch below 90.
      {{100.0f, 0.0f, 0.0f}, {80.0f, 180.0f, 180.0f}},
  };
  for (const auto& c : cases) {
    const Vector3 angles = EulerAngles(Euler(c.in));
    for (int i = 0; i < 3; ++i) {
      // 360 and 0 are the same angle, so compare the wrapped difference.
      const float diff = std::remainder(angles[i] - c.out[i], 360.0f);
      // Each angle can be compared on its own here because none of the cases lies at a vertical
      // pitch, where yaw and roll mix.
      EXPECT_NEAR(diff, 0.0f, 2e-3f) << "axis " << i << " of " << c.in.x << ", " << c.in.y << ", "
                                     << c.in.z << " gave " << angles[i];
    }
  }
}

TEST(QuaternionTest, EulerAnglesRoundTripsEveryOrientationOnAGrid) {
  // Steps of 15 and 30 are exact in float, so the loops do reach 180. That makes 25 * 13 * 13 =
  // 4225 orientations, vertical pitches included.
  for (float x = -180.0f; x <= 180.0f; x += 15.0f) {
    for (float y = -180.0f; y <= 180.0f; y += 30.0f) {
      for (float z = -180.0f; z <= 180.0f; z += 30.0f) {
        const Quaternion q = Euler(x, y, z);
        const Vector3 angles = EulerAngles(q);
        for (int i = 0; i < 3; ++i) {
          ASSERT_GE(angles[i], 0.0f);
          // The upper bound is strict: a tiny negative angle plus 360 can round to 360 itself,
          // which has to become 0.
          ASSERT_LT(angles[i], 360.0f);
        }
        // Many triples differ from their input here, so the rebuilt rotation is compared and not
        // the angles.
        ASSERT_TRUE(SameRotation(Euler(angles), q, 0.01f)) << x << ", " << y << ", " << z;
      }
    }
  }
}

TEST(QuaternionTest, EulerAnglesAtStraightUpOrDownPutsTheTurnInYaw) {
  // Pitched straight down, a roll turns about the same line as a yaw but the other way. Only the
  // difference 30 - 40 = -10 survives, which is a yaw of 350 with zero roll.
  const Vector3 down = EulerAngles(Euler(90.0f, 30.0f, 40.0f));
  EXPECT_NEAR(down.x, 90.0f, 1e-3f);
  EXPECT_EQ(down.z, 0.0f);
  EXPECT_TRUE(SameRotation(Euler(down), Euler(90.0f, 30.0f, 40.0f), 0.01f));
  // Straight up, the two turns add instead: 10 + 25 = 35 degrees of yaw.
  const Vector3 up = EulerAngles(Euler(-90.0f, 10.0f, 25.0f));
  EXPECT_NEAR(up.x, 270.0f, 1e-3f);
  EXPECT_EQ(up.z, 0.0f);
  EXPECT_TRUE(SameRotation(Euler(up), Euler(-90.0f, 10.0f, 25.0f), 0.01f));
}

TEST(QuaternionTest, EulerAnglesRebuildsRotationsJustOffStraightUpOrDown) {
  // Here roll and yaw nearly share an axis, so each alone is poorly determined; together they
  // must still rebuild the rotation.
  for (float x : {89.9f, 89.999f, 90.0005f, 90.01f, -89.999f, -90.0005f, 270.0003f}) {
    for (float y : {-150.0f, 0.0f, 35.0f, 120.0f}) {
      for (float z : {-100.0f, 0.0f, 40.0f, 170.0f}) {
        const Quaternion q = Euler(x, y, z);
        // Close to a pitch of 90, raising yaw and roll by the same amount barely changes the
        // rotation, so checking them one by one would fail good results.
        ASSERT_TRUE(SameRotation(Euler(EulerAngles(q)), q, 0.01f)) << x << ", " << y << ", " << z;
      }
    }
  }
}

TEST(QuaternionTest, EulerAnglesOfAnUnnormalisedQuaternionReadsItsRotation) {
  const Quaternion q = Euler(20.0f, 50.0f, 70.0f);
  // Scaling by 3 multiplies each product of two components by 9, so the formulas have to take the
  // squared length into account.
  const Vector3 angles = EulerAngles(q * 3.0f);
  EXPECT_TRUE(VectorNear(angles, Vector3(20.0f, 50.0f, 70.0f), 2e-3f));
  // A zero quaternion has no length to divide by and must give three exact zeros, not NaN.
  EXPECT_TRUE(VectorNear(EulerAngles(Quaternion(0.0f, 0.0f, 0.0f, 0.0f)), Vector3(0.0f), 0.0f));
}

// Neither vector has to be of unit length, and up is only a hint that need not be at right angles
// to forward.
struct LookCase {
  Vector3 forward;
  Vector3 up;
};
void PrintTo(const LookCase& c, std::ostream* os) {
  *os << Named(c.forward) << "_up_" << Named(c.up);
}

class LookRotationTest : public testing::TestWithParam<LookCase> {};

TEST_P(LookRotationTest, PointsZAlongForwardWithYTowardUp) {
  const LookCase& c = GetParam();
  const Quaternion q = LookRotation(c.forward, c.up);
  // This stops the test early, since the checks below say little about a quaternion holding NaN.
  ASSERT_TRUE(IsFinite(q));
  EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
  EXPECT_TRUE(VectorNear(q * kForward, Normalized(c.forward), 1e-5f));
  // The real up direction is generally not the one asked for; it is the hint tilted until it is
  // square to forward.
  const Vector3 newUp = q * kUp;
  EXPECT_NEAR(Dot(newUp, Normalized(c.forward)), 0.0f, 1e-5f);
  // Up lies in the plane of forward and the wanted up, on the wanted up's side.
  EXPECT_NEAR(Dot(newUp, Cross(Normalized(c.forward), Normalized(c.up))), 0.0f, 1e-5f);
  // An upside-down result would pass both zero checks above, and only this sign rules it out.
  EXPECT_GT(Dot(newUp, c.up), 0.0f);
}

// The direction (0, -5, 0.1) is about 1.1 degrees from straight down, where the cross product with
// up gets short but still has to fix the roll.
INSTANTIATE_TEST_SUITE_P(Directions, LookRotationTest,
                         testing::Values(LookCase{kForward, kUp}, LookCase{kRight, kUp},
                                         LookCase{-kForward, kUp},
                                         LookCase{Vector3(1.0f, 2.0f, 3.0f), kUp},
                                         LookCase{Vector3(0.0f, -5.0f, 0.1f), kUp},
                                         LookCase{kForward, kRight},
                                         LookCase{kRight, Vector3(0.0f, 3.0f, 3.0f)}));

TEST(QuaternionTest, LookRotationMatchesTheEquivalentEulerTurn) {
  EXPECT_TRUE(SameRotation(LookRotation(kForward), IdentityQuaternion(), 1e-4f));
  EXPECT_TRUE(SameRotation(LookRotation(kRight), Euler(0.0f, 90.0f, 0.0f), 1e-4f));
  EXPECT_TRUE(SameRotation(LookRotation(-kForward), Euler(0.0f, 180.0f, 0.0f), 1e-4f));
  // A positive pitch looks down, so a direction equally down and ahead is a pitch of +45.
  EXPECT_TRUE(
      SameRotation(LookRotation(Vector3(0.0f, -1.0f, 1.0f)), Euler(45.0f, 0.0f, 0.0f), 1e-4f));
  // With right as the wanted up, the up axis has to turn onto right, which is a roll of -90.
  EXPECT_TRUE(SameRotation(LookRotation(kForward, kRight), Euler(0.0f, 0.0f, -90.0f), 1e-4f));
}

TEST(QuaternionTest, LookRotationDegenerateInputsStayFinite) {
  EXPECT_TRUE(SameRotation(LookRotation(Vector3(0.0f)), IdentityQuaternion(), 0.0f));
  EXPECT_TRUE(SameRotation(LookRotation(kForward, Vector3(0.0f)), IdentityQuaternion(), 1e-4f));
  // With forward along up the cross product vanishes and the roll is left open, so only the
  // forward direction is checked.
  const Vector3 parallel[] = {kUp, -kUp, Vector3(0.0f, 7.0f, 0.0f)};
  for (const auto& forward : parallel) {
    const Quaternion q = LookRotation(forward, kUp);
    ASSERT_TRUE(IsFinite(q));
    EXPECT_TRUE(VectorNear(q * kForward, Normalized(forward), 1e-5f));
  }
}

// Only the directions count; the lengths may differ, as in the case from length 3 to length 0.5.
struct FromToCase {
  Vector3 from;
  Vector3 to;
};
void PrintTo(const FromToCase& c, std::ostream* os) {
  *os << Named(c.from) << "_to_" << Named(c.to);
}

class FromToRotationTest : public testing::TestWithParam<FromToCase> {};

TEST_P(FromToRotationTest, TurnsFromOntoToByTheShortestArc) {
  const FromToCase& c = GetParam();
  const Quaternion q = FromToRotation(c.from, c.to);
  ASSERT_TRUE(IsFinite(q));
  EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
  EXPECT_TRUE(VectorNear(q * Normalized(c.from), Normalized(c.to), 1e-4f));
  // Rounding can push the dot product of two unit vectors just past 1, where the arc cosine would
  // be NaN.
  const float cosBetween = Mathf::Clamp(Dot(Normalized(c.from), Normalized(c.to)), -1.0f, 1.0f);
  // Many rotations take one direction onto the other; the one whose angle equals the angle between
  // them has no extra twist.
  EXPECT_NEAR(Angle(IdentityQuaternion(), q), std::acos(cosBetween) * Mathf::Rad2Deg, 0.05f);
}

// For opposite vectors the cross product is zero and any perpendicular axis will do. The case with
// 1e-4 is about 0.006 degrees short of opposite, where that product is tiny but not zero.
INSTANTIATE_TEST_SUITE_P(
    Directions, FromToRotationTest,
    testing::Values(FromToCase{kRight, kUp}, FromToCase{kForward, kForward},
                    FromToCase{Vector3(3.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.5f)},
                    FromToCase{kForward, -kForward}, FromToCase{kRight, -kRight},
                    FromToCase{kUp, -kUp},
                    FromToCase{Vector3(1.0f, 2.0f, 3.0f), Vector3(-1.0f, -2.0f, -3.0f)},
                    FromToCase{kForward, Vector3(1e-4f, 0.0f, -1.0f)},
                    FromToCase{Vector3(1.0f, 1.0f, 0.0f), Vector3(-2.0f, 0.5f, 4.0f)}));

// A zero vector on either side gives no direction to turn, so nothing turns.
TEST(QuaternionTest, FromToRotationWithAZeroVectorIsIdentity) {
  EXPECT_TRUE(SameRotation(FromToRotation(Vector3(0.0f), kUp), IdentityQuaternion(), 0.0f));
  EXPECT_TRUE(SameRotation(FromToRotation(kUp, Vector3(0.0f)), IdentityQuaternion(), 0.0f));
}

TEST(QuaternionTest, LerpClampsTakesTheShortWayAndStaysUnit) {
  // Both turns share the yaw axis, so the halfway blend is simply (10 + 70) / 2 = 40 degrees.
  const Quaternion a = Euler(0.0f, 10.0f, 0.0f);
  const Quaternion b = Euler(0.0f, 70.0f, 0.0f);
  EXPECT_TRUE(SameRotation(Lerp(a, b, 0.5f), Euler(0.0f, 40.0f, 0.0f), 1e-3f));
  EXPECT_TRUE(SameRotation(Lerp(a, b, -1.0f), a, 1e-3f));
  EXPECT_TRUE(SameRotation(Lerp(a, b, 3.0f), b, 1e-3f));
  // -b is the same rotation as b; blending toward it must not swing the long way round.
  EXPECT_TRUE(SameRotation(Lerp(a, -b, 0.5f), Euler(0.0f, 40.0f, 0.0f), 1e-3f));
  EXPECT_NEAR(glm::length(Lerp(a, -b, 0.3f)), 1.0f, 1e-6f);
  EXPECT_FALSE(SameRotation(LerpUnclamped(a, b, 1.5f), b, 1.0f));
  // A straight-line blend that is then normalised does not turn at constant speed. It would reach
  // about 96.4 degrees here, not 95, which is why the tolerance is 3 degrees.
  EXPECT_TRUE(SameRotation(LerpUnclamped(a, b, 1.5f), Euler(0.0f, 95.0f, 0.0f), 3.0f));
}

TEST(QuaternionTest, SlerpMovesAtConstantAngularSpeed) {
  const Quaternion a = IdentityQuaternion();
  const Quaternion b = Euler(0.0f, 150.0f, 0.0f);
  for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
    // The turn must be proportional to t, 15 degrees at 0.1. A normalised straight-line blend
    // would have turned only about 11.9 by then.
    EXPECT_NEAR(Angle(a, Slerp(a, b, t)), 150.0f * t, 1e-2f) << "t = " << t;
    EXPECT_TRUE(SameRotation(Slerp(a, b, t), Euler(0.0f, 150.0f * t, 0.0f), 1e-2f)) << "t = " << t;
  }
  EXPECT_TRUE(SameRotation(Slerp(a, b, 2.0f), b, 1e-3f));
  EXPECT_TRUE(SameRotation(Slerp(a, b, -1.0f), a, 1e-3f));
  EXPECT_TRUE(SameRotation(Slerp(a, -b, 0.5f), Euler(0.0f, 75.0f, 0.0f), 1e-2f));
  // Without clamping, a factor of 2 carries the 45 degree turn on to 90.
  EXPECT_TRUE(SameRotation(SlerpUnclamped(a, Euler(0.0f, 45.0f, 0.0f), 2.0f),
                           Euler(0.0f, 90.0f, 0.0f), 1e-2f));
}

TEST(QuaternionTest, SlerpOfNearlyEqualRotationsIsFinite) {
  const Quaternion a = Euler(10.0f, 20.0f, 30.0f);
  const Quaternion b = Euler(10.0f, 20.0f, 30.001f);
  const Quaternion mid = Slerp(a, b, 0.5f);
  ASSERT_TRUE(IsFinite(mid));
  EXPECT_TRUE(SameRotation(mid, a, 1e-2f));
  EXPECT_TRUE(IsFinite(Slerp(a, a, 0.5f)));
}

TEST(QuaternionTest, AngleIsTheTurnBetweenRotationsInDegrees) {
  struct Case {
    Quaternion a;
    Quaternion b;
    float degrees;
  };
  // The shorter way counts, so a yaw of 270 is 90 away. For 0.01 degrees the cosine of the half
  // angle rounds to 1 in float, and an arc cosine would read 0. For pitch against yaw the product
  // has w = 0.5, which means 120 degrees.
  const Case cases[] = {
      {Euler(0.0f, 10.0f, 0.0f), Euler(0.0f, 40.0f, 0.0f), 30.0f},
      {IdentityQuaternion(), Euler(0.0f, 270.0f, 0.0f), 90.0f},
      {IdentityQuaternion(), Euler(0.0f, 180.0f, 0.0f), 180.0f},
      {Euler(0.0f, 90.0f, 0.0f), -Euler(0.0f, 90.0f, 0.0f), 0.0f},
      {IdentityQuaternion(), Euler(0.01f, 0.0f, 0.0f), 0.01f},
      {Euler(90.0f, 0.0f, 0.0f), Euler(0.0f, 90.0f, 0.0f), 120.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(Angle(c.a, c.b), c.degrees, 1e-3f);
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
  const Quaternion q = Euler(25.0f, -60.0f, 110.0f);
  const Vector3 v(0.3f, -2.0f, 5.0f);
  EXPECT_TRUE(VectorNear(Inverse(q) * (q * v), v, 1e-5f));
  EXPECT_TRUE(SameRotation(q * Inverse(q), IdentityQuaternion(), 1e-3f));
  // The conjugate alone would give a product of length 4 here, so the inverse has to divide by the
  // squared length.
  const Quaternion scaled = q * 2.0f;
  EXPECT_TRUE(SameRotation(scaled * Inverse(scaled), IdentityQuaternion(), 1e-3f));
  EXPECT_NEAR(glm::length(scaled * Inverse(scaled)), 1.0f, 1e-6f);
  // The zero quaternion has no inverse; the identity stands in for the division by zero.
  EXPECT_TRUE(
      SameRotation(Inverse(Quaternion(0.0f, 0.0f, 0.0f, 0.0f)), IdentityQuaternion(), 0.0f));
}

TEST(QuaternionTest, ComposedRotationsApplyTheRightHandOperandFirst) {
  const Quaternion yaw = Euler(0.0f, 90.0f, 0.0f);
  const Quaternion pitch = Euler(90.0f, 0.0f, 0.0f);
  // The pitch leaves right where it is, then the yaw takes it to minus forward. Swapped, the yaw
  // acts first and the pitch lifts minus forward to up.
  EXPECT_TRUE(VectorNear((yaw * pitch) * kRight, -kForward, 1e-6f));
  EXPECT_TRUE(VectorNear(yaw * (pitch * kRight), -kForward, 1e-6f));
  EXPECT_TRUE(VectorNear((pitch * yaw) * kRight, kUp, 1e-6f));
}

}  // namespace
}  // namespace rs
