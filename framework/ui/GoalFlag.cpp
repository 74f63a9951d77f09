/*
 * Switches a set of rigid bodies between a held pose and an explosion. Awake records where the
 * blocks and pillars stand, Init returns them there as kinematic bodies, and Touch frees and
 * pushes them. Awake has to come first, because Init restores from the positions it stored.
 */
#include "framework/ui/GoalFlag.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"

namespace rs {

namespace {

// An empty handle still adds a zero vector, so that position i keeps belonging to body i.
std::vector<Vector3> LocalPositions(const std::vector<Handle<Rigidbody>>& bodies) {
  std::vector<Vector3> positions;
  positions.reserve(bodies.size());
  for (const auto& body : bodies)
    positions.push_back(body ? body->GetTransform().LocalPosition() : Vector3{0, 0, 0});
  return positions;
}

}  // namespace

void GoalFlag::Reflect(FieldList<GoalFlag>& f) {
  f.Field("blockParent", &GoalFlag::blockParent);
  f.Field("pillars", &GoalFlag::pillars);
}

void GoalFlag::Awake() {
  blocks.clear();
  if (Transform* parent = blockParent.Get()) {
    std::vector<Rigidbody*> found;
    parent->GetGameObject().GetComponentsInChildren(found);
    blocks.assign(found.begin(), found.end());
  }
  blockInitPositions = LocalPositions(blocks);
  pillarInitPositions = LocalPositions(pillars);
  Log::Info("GoalFlag");
}

// Stops at the shorter list, so a body without a recorded position is left alone.
void GoalFlag::Restore(std::vector<Handle<Rigidbody>>& bodies, const std::vector<Vector3>& at) {
  for (size_t i = 0; i < bodies.size() && i < at.size(); ++i) {
    Rigidbody* body = bodies[i].Get();
    if (!body) continue;
    // Made kinematic before the move, so the simulation no longer drives the body away from its
    // place.
    body->SetIsKinematic(true);
    body->GetTransform().SetLocalPositionAndRotation(at[i], IdentityQuaternion());
  }
}

void GoalFlag::Init() {
  Restore(blocks, blockInitPositions);
  Restore(pillars, pillarInitPositions);
}

void GoalFlag::Blow(std::vector<Handle<Rigidbody>>& bodies) const {
  // The offset is added without the flag's rotation: a flag at (2, 0, 5) explodes from (2, 0, 4)
  // whichever way it faces.
  const Vector3 centre = GetTransform().Position() + kExplosionOffset;
  for (auto& handle : bodies) {
    Rigidbody* body = handle.Get();
    if (!body) continue;
    // Has to precede the push, because a kinematic body does not respond to forces.
    body->SetIsKinematic(false);
    body->AddExplosionForce(kExplosionForce, centre, kExplosionRadius, 0, ForceMode::Force);
  }
}

void GoalFlag::Touch() {
  Blow(blocks);
  Blow(pillars);
}

}  // namespace rs
