#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "platform/core/MathFields.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace rs {

class Collider;

/// The physics queries and settings of the running engine's world (PhysicsWorld::Current).
/// With no engine running every query finds nothing. Queries see objects where they are now and
/// allocate nothing.
class Physics {
 public:
  Physics() = delete;

  /// The layer of objects that raycasts skip unless a mask names it.
  static constexpr int kIgnoreRaycastLayer = 2;
  /// Every layer but kIgnoreRaycastLayer: the default mask of raycasts.
  static constexpr LayerMask DefaultRaycastLayers() { return {~(1u << kIgnoreRaycastLayer)}; }
  /// Every layer: the default mask of overlap queries.
  static constexpr LayerMask AllLayers() { return {0xFFFFFFFFu}; }
  /// A ray length without limit.
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// Whether queries asked with QueryTriggerInteraction::UseGlobal see triggers; default true.
  static bool QueriesHitTriggers();
  /// Sets whether UseGlobal queries see triggers; ignored when no engine runs.
  static void SetQueriesHitTriggers(bool value);
  /// The acceleration of bodies that use gravity; default (0, -9.81, 0).
  static Vector3 Gravity();
  /// Sets the gravity of every body, sleeping ones included; ignored when no engine runs.
  static void SetGravity(Vector3 gravity);

  /// The nearest collider the ray enters within `maxDistance`, on a layer of `layerMask`; a
  /// collider the ray starts inside is not hit. False, with `hit` untouched, when none is.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = kInfinity, LayerMask layerMask = DefaultRaycastLayers(),
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Raycast along a ray.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask layerMask = DefaultRaycastLayers(),
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Every collider the ray enters, nearest first, into `results`; when more are hit than fit,
  /// the nearest are kept. Returns how many were stored.
  static int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                             float maxDistance = kInfinity,
                             LayerMask layerMask = DefaultRaycastLayers(),
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// RaycastNonAlloc along a ray.
  static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results,
                             float maxDistance = kInfinity,
                             LayerMask layerMask = DefaultRaycastLayers(),
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// The colliders touching or overlapping the box of half sizes `halfExtents` turned by
  /// `orientation`, into `results` (at most its size); returns how many were stored.
  static int OverlapBoxNonAlloc(
      Vector3 center, Vector3 halfExtents, std::span<Handle<Collider>> results,
      Quaternion orientation = Quaternion(1, 0, 0, 0), LayerMask layerMask = AllLayers(),
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// The colliders touching or overlapping the sphere, into `results` (at most its size);
  /// returns how many were stored.
  static int OverlapSphereNonAlloc(
      Vector3 position, float radius, std::span<Handle<Collider>> results,
      LayerMask layerMask = AllLayers(),
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Brings colliders of moved objects up to date now (queries do this themselves).
  static void SyncTransforms();
};

}  // namespace rs
