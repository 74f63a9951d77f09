/*
 * Forwards the static physics queries and settings to the PhysicsWorld of the running engine. Each
 * call that needs the world looks it up afresh through PhysicsWorld::Current, passing its own
 * name, and keeps nothing between calls. Without a world the getters give a default, the setters
 * do nothing and the queries report no hits. The Ray overloads only unpack the ray and reach the
 * world through the vector ones.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace rs {

bool Physics::QueriesHitTriggers() {
  PhysicsWorld* world = PhysicsWorld::Current("Physics::QueriesHitTriggers");
  return world ? world->QueriesHitTriggers() : true;
}

// Without a world the value is dropped, not remembered: an engine started later does not receive
// it.
void Physics::SetQueriesHitTriggers(bool value) {
  if (PhysicsWorld* world = PhysicsWorld::Current("Physics::SetQueriesHitTriggers"))
    world->SetQueriesHitTriggers(value);
}

Vector3 Physics::Gravity() {
  PhysicsWorld* world = PhysicsWorld::Current("Physics::Gravity");
  // The fallback is a literal here and must be kept equal to the default gravity the header
  // promises.
  return world ? world->Gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(Vector3 gravity) {
  if (PhysicsWorld* world = PhysicsWorld::Current("Physics::SetGravity"))
    world->SetGravity(gravity);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Current("Physics::Raycast");
  // The && skips the world call when there is none, so hit stays untouched, as the header promises
  // for a miss.
  return world && world->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                             float maxDistance, LayerMask layerMask,
                             QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Current("Physics::RaycastNonAlloc");
  // Returning 0 tells the caller that no element of results was written.
  return world
             ? world->RaycastNonAlloc(origin, direction, results, maxDistance, layerMask, triggers)
             : 0;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             LayerMask layerMask, QueryTriggerInteraction triggers) {
  return RaycastNonAlloc(ray.origin, ray.direction, results, maxDistance, layerMask, triggers);
}

int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents,
                                std::span<Handle<Collider>> results, Quaternion orientation,
                                LayerMask layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Current("Physics::OverlapBoxNonAlloc");
  return world ? world->OverlapBoxNonAlloc(center, halfExtents, results, orientation, layerMask,
                                           triggers)
               : 0;
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius,
                                   std::span<Handle<Collider>> results, LayerMask layerMask,
                                   QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Current("Physics::OverlapSphereNonAlloc");
  // Without a world results keeps its old handles, so callers must read only as many as the
  // returned count.
  return world ? world->OverlapSphereNonAlloc(position, radius, results, layerMask, triggers) : 0;
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* world = PhysicsWorld::Current("Physics::SyncTransforms"))
    world->SyncTransforms();
}

}  // namespace rs
