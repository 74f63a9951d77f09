/*
 * Answers exact geometric questions about one box, sphere or capsule already placed in the world:
 * where a ray enters it, and whether a sphere or an oriented box touches it. The three functions
 * at the end switch on the shape's kind and hand the work to the helpers in the unnamed namespace;
 * nothing is kept between calls. Ray helpers need a unit direction, which makes t a distance, and
 * report no hit from inside. Overlap tests count touching as overlap.
 */
#include "platform/physics/detail/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rs::detail {

namespace {

// Takes the smaller root of t² + 2bt + c = 0, which has no leading factor because the direction
// has length 1. From 5 units away, aimed at the centre of a sphere of radius 1, b is -5, c is 24,
// the discriminant is 1 and t is 4.
bool RaySphere(Vector3 center, float radius, Vector3 origin, Vector3 direction, float& t) {
  const Vector3 m = origin - center;
  const float b = glm::dot(m, direction);
  const float c = glm::dot(m, m) - radius * radius;
  if (c < 0) return false;  // starts inside
  if (b > 0) return false;  // outside and pointing away
  const float discriminant = b * b - c;
  if (discriminant < 0) return false;
  t = std::max(-b - std::sqrt(discriminant), 0.0f);
  return true;
}

// Clips the ray, in the box's own frame, against three pairs of faces; the conjugate equals the
// inverse only for a unit rotation. With half extents of 1, a ray from x = -3 along +x gets t1 = 2
// and t2 = 4, so it enters at 2 with normal -x.
bool RayBox(const WorldShape& box, Vector3 origin, Vector3 direction, float& t, Vector3& normal) {
  const Quaternion inverse = glm::conjugate(box.rotation);
  const Vector3 o = inverse * (origin - box.center);
  const Vector3 d = inverse * direction;
  float enter = -INFINITY;
  float exit = INFINITY;
  int enterAxis = -1;
  for (int axis = 0; axis < 3; ++axis) {
    const float h = box.halfExtents[axis];
    // Parallel to this pair of faces the division below would blow up. Such a ray misses if it
    // runs outside them, and otherwise this axis puts no limit on the interval.
    if (std::fabs(d[axis]) < 1e-12f) {
      if (o[axis] < -h || o[axis] > h) return false;
      continue;
    }
    float t1 = (-h - o[axis]) / d[axis];
    float t2 = (h - o[axis]) / d[axis];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      enterAxis = axis;
    }
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  // A negative entry also covers a box behind the ray.
  if (enterAxis < 0 || enter < 0) return false;  // inside (or a degenerate ray)
  Vector3 local{0, 0, 0};
  local[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
  normal = box.rotation * local;
  t = enter;
  return true;
}

// Projects the point on the segment and clamps to its ends; a segment of zero length counts as the
// point a. For a = (0,0,0), b = (2,0,0) and point (3,1,0), s is 1.5, clamped to 1, and the result
// is 2.
float SegmentDistanceSquared(Vector3 point, Vector3 a, Vector3 b) {
  const Vector3 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  float s = length2 > 0 ? glm::dot(point - a, ab) / length2 : 0.0f;
  s = std::clamp(s, 0.0f, 1.0f);
  const Vector3 offset = point - (a + ab * s);
  return glm::dot(offset, offset);
}

bool RayCapsule(const WorldShape& capsule, Vector3 origin, Vector3 direction, float& t,
                Vector3& normal) {
  const float r = capsule.radius;
  if (SegmentDistanceSquared(origin, capsule.segmentA, capsule.segmentB) < r * r) return false;
  float best = INFINITY;
  const Vector3 ba = capsule.segmentB - capsule.segmentA;
  const Vector3 oa = origin - capsule.segmentA;
  const float baba = glm::dot(ba, ba);
  const float bard = glm::dot(ba, direction);
  const float baoa = glm::dot(ba, oa);
  // Approaches zero as the ray becomes parallel to the axis. The side cannot be entered first
  // then, so the caps alone decide.
  const float a = baba - bard * bard;
  if (baba > 0 && a > 1e-12f) {
    // The side: the infinite cylinder, kept where it lies between the caps.
    const float b = baba * glm::dot(direction, oa) - baoa * bard;
    const float c = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
    const float h = b * b - a * c;
    if (h >= 0) {
      const float side = (-b - std::sqrt(h)) / a;
      // Position along the axis scaled by its squared length: 0 at segmentA, baba at segmentB.
      // Hits outside that range belong to the caps.
      const float y = baoa + side * bard;
      if (side >= 0 && y > 0 && y < baba) {
        best = side;
        normal = Normalized(oa + direction * side - ba * (y / baba));
      }
    }
  }
  // Whole spheres are tested, but a cap wins only when it is nearer than the side hit. With both
  // ends equal the capsule reduces to this sphere test.
  for (Vector3 cap : {capsule.segmentA, capsule.segmentB}) {
    float capT = 0;
    if (RaySphere(cap, r, origin, direction, capT) && capT < best) {
      best = capT;
      normal = Normalized(origin + direction * capT - cap);
    }
  }
  if (best == INFINITY) return false;
  t = best;
  return true;
}

// Distance from a point to a solid oriented box; zero inside.
float BoxDistanceSquared(const WorldShape& box, Vector3 point) {
  const Vector3 p = glm::conjugate(box.rotation) * (point - box.center);
  // The nearest point of the box in its own frame. The clamp needs half extents that are not
  // negative.
  const Vector3 q = glm::clamp(p, -box.halfExtents, box.halfExtents);
  const Vector3 offset = p - q;
  return glm::dot(offset, offset);
}

// Separating-axis test of two oriented boxes (the fifteen candidate axes).
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
  const glm::mat3 ra = glm::mat3_cast(a.rotation);
  const glm::mat3 rb = glm::mat3_cast(b.rotation);
  float r[3][3];
  float absR[3][3];
  constexpr float kEpsilon = 1e-6f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(ra[i], rb[j]);
      // The margin matters when edges are nearly parallel: their cross product is then almost
      // zero, and rounding alone could otherwise report a gap between overlapping boxes.
      absR[i][j] = std::fabs(r[i][j]) + kEpsilon;
    }
  const Vector3 d = b.center - a.center;
  const float t[3] = {glm::dot(d, ra[0]), glm::dot(d, ra[1]), glm::dot(d, ra[2])};
  const Vector3& ea = a.halfExtents;
  const Vector3& eb = b.halfExtents;
  for (int i = 0; i < 3; ++i) {
    const float rb0 = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb0) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra0 = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(tj) > ra0 + eb[j]) return false;
  }
  // Cross products of one edge from each box. They are not normalized, which is harmless since the
  // distance and both radii carry the same scale.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float radiusA = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float radiusB = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const float distance = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      if (distance > radiusA + radiusB) return false;
    }
  }
  return true;
}

// The distance from the box to a point moving along the segment is convex in the segment
// parameter, so a golden-section search finds its minimum.
bool BoxOverlapsCapsule(const WorldShape& box, const WorldShape& capsule) {
  const Vector3 a = capsule.segmentA;
  const Vector3 ab = capsule.segmentB - capsule.segmentA;
  const float r2 = capsule.radius * capsule.radius;
  auto distance = [&](float s) { return BoxDistanceSquared(box, a + ab * s); };
  if (distance(0) <= r2 || distance(1) <= r2) return true;
  constexpr float kGolden = 0.6180339887f;
  float lo = 0;
  float hi = 1;
  // Two inner probes at about 0.382 and 0.618. Since 0.618² = 1 - 0.618, one of them lands on a
  // probe of the shortened interval, so each step evaluates only one new distance.
  float x1 = hi - kGolden * (hi - lo);
  float x2 = lo + kGolden * (hi - lo);
  float f1 = distance(x1);
  float f2 = distance(x2);
  for (int i = 0; i < 40; ++i) {
    if (f1 <= r2 || f2 <= r2) return true;
    // By convexity the minimum cannot lie beyond the worse probe, so that end is cut off.
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kGolden * (hi - lo);
      f1 = distance(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kGolden * (hi - lo);
      f2 = distance(x2);
    }
  }
  return std::min(f1, f2) <= r2;
}

}  // namespace

// `distance` is written only on a hit, but `normal` may already have changed when the hit lies
// beyond `maxDistance`, so read it only after a true result.
bool RayShape(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance,
              float& distance, Vector3& normal) {
  float t = 0;
  bool hit = false;
  switch (shape.kind) {
    case ShapeKind::Box:
      hit = RayBox(shape, origin, direction, t, normal);
      break;
    case ShapeKind::Sphere:
      hit = RaySphere(shape.center, shape.radius, origin, direction, t);
      if (hit) normal = Normalized(origin + direction * t - shape.center);
      break;
    case ShapeKind::Capsule:
      hit = RayCapsule(shape, origin, direction, t, normal);
      break;
  }
  if (!hit || t > maxDistance) return false;
  distance = t;
  return true;
}

// For round shapes the two radii are added and the sphere is treated as a point. Squares are
// compared, which avoids a square root.
bool SphereOverlapsShape(const WorldShape& shape, Vector3 center, float radius) {
  switch (shape.kind) {
    case ShapeKind::Box:
      return BoxDistanceSquared(shape, center) <= radius * radius;
    case ShapeKind::Sphere: {
      const float reach = radius + shape.radius;
      const Vector3 offset = center - shape.center;
      return glm::dot(offset, offset) <= reach * reach;
    }
    case ShapeKind::Capsule: {
      const float reach = radius + shape.radius;
      return SegmentDistanceSquared(center, shape.segmentA, shape.segmentB) <= reach * reach;
    }
  }
  return false;
}

// For spheres and capsules the roles turn round: the distance is measured from the query box to
// the shape's centre or axis and compared with the shape's radius.
bool BoxOverlapsShape(const WorldShape& shape, const WorldShape& box) {
  switch (shape.kind) {
    case ShapeKind::Box:
      return BoxesOverlap(box, shape);
    case ShapeKind::Sphere:
      return BoxDistanceSquared(box, shape.center) <= shape.radius * shape.radius;
    case ShapeKind::Capsule:
      return BoxOverlapsCapsule(box, shape);
  }
  return false;
}

}  // namespace rs::detail
