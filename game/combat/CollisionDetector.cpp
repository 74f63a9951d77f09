/*
 * Polls the physics world once per Update and turns the result into events. Awake must run first:
 * it caches the transform and sizes the buffer the overlap queries fill, which also limits how
 * many colliders one frame can report. The point tests at the end stand apart from this polling
 * and ignore the detector's shape setting.
 */
#include "game/combat/CollisionDetector.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace rs {

void CollisionDetector::Reflect(FieldList<CollisionDetector>& f) {
  f.Field("shape", &CollisionDetector::shape);
  f.Field("centerOffset", &CollisionDetector::centerOffset);
  f.Field("size", &CollisionDetector::size);
  f.Field("layerMask", &CollisionDetector::layerMask);
  f.Field("radius", &CollisionDetector::radius);
  f.Count("resultLength", &CollisionDetector::resultLength, kMaxResultLength);
}

void CollisionDetector::Awake() {
  cachedTransform = &GetTransform();
  // A negative length gives an empty buffer instead of wrapping to a huge size_t.
  collisionResults.assign(static_cast<size_t>(std::max(resultLength, 0)), Handle<Collider>());
  detectPlayer = false;
}

void CollisionDetector::Update() {
  // Clears the last frame's handles, so a query that finds fewer colliders cannot leave old ones
  // to be reported again.
  std::fill(collisionResults.begin(), collisionResults.end(), Handle<Collider>());
  detectedCollision = Detect();
  if (!detectedCollision) {
    OnDetectNothing.Invoke();
    detectPlayer = false;
    return;
  }
  for (const auto& result : collisionResults) {
    Collider* collider = result.Get();
    if (!collider) continue;
    OnDetectCollision.Invoke(collider->GetGameObject());
    detectPlayer = true;
  }
}

bool CollisionDetector::Detect() {
  switch (shape) {
    case DetectorShape::Sphere:
      return OverlapSphere() > 0;
    case DetectorShape::Box:
      return OverlapBox() > 0;
  }
  return false;
}

Vector3 CollisionDetector::WorldCenter() const {
  return cachedTransform->TransformPoint(centerOffset);
}

int CollisionDetector::OverlapBox() {
  // Scale (2, 1, 1) with size (1, 2, 1) gives half extents (1, 1, 0.5).
  const Vector3 halfExtents = cachedTransform->LossyScale() * size * 0.5f;
  return Physics::OverlapBoxNonAlloc(WorldCenter(), halfExtents, collisionResults,
                                     cachedTransform->Rotation(), layerMask);
}

int CollisionDetector::OverlapSphere() {
  // Only the x scale counts: radius 0.5 at x scale 2 searches 1 unit around the center.
  return Physics::OverlapSphereNonAlloc(WorldCenter(), radius * cachedTransform->LossyScale().x,
                                        collisionResults, layerMask);
}

bool CollisionDetector::PointInOABB(Vector3 point, const BoxCollider& box) {
  const Vector3 local = box.GetTransform().InverseTransformPoint(point) - box.Center();
  // With size 2 the half is 1, so a local coordinate of exactly 1 is outside.
  const Vector3 half = box.Size() * 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    if (!(local[axis] > -half[axis] && local[axis] < half[axis])) return false;
  return true;
}

bool CollisionDetector::PointInOABB(Vector3 point, bool checkX, bool checkY, bool checkZ) const {
  const Vector3 local = cachedTransform->InverseTransformPoint(point) - centerOffset;
  // An axis whose flag is false is not tested; with no flag set, every point counts as inside.
  const bool checks[3] = {checkX, checkY, checkZ};
  for (int axis = 0; axis < 3; ++axis)
    if (checks[axis] && (local[axis] < -size[axis] * 0.5f || local[axis] > size[axis] * 0.5f))
      return false;
  return true;
}

bool CollisionDetector::CheckInsideDetector(Vector3 point, bool checkX, bool checkY,
                                            bool checkZ) const {
  // The offset is added unscaled: position 10, offset 1, size 3 and scale 2 on an axis accept 8 to
  // 14.
  const Vector3 center = cachedTransform->Position() + centerOffset;
  const Vector3 extents = cachedTransform->LossyScale() * size;
  const bool checks[3] = {checkX, checkY, checkZ};
  for (int axis = 0; axis < 3; ++axis)
    if (checks[axis] && (point[axis] < center[axis] - extents[axis] * 0.5f ||
                         point[axis] > center[axis] + extents[axis] * 0.5f))
      return false;
  return true;
}

}  // namespace rs
