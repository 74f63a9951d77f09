#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"

namespace rs {

class Rigidbody;

/// A goal prop of physics blocks and pillars that stands still until touched and then flies
/// apart. Init puts it back together, held still; Touch blows it apart from a point just behind
/// the flag.
class GoalFlag : public Component {
 public:
  /// The explosion Touch applies: strength, reach and its centre's offset from the flag.
  static constexpr float kExplosionForce = 200;
  static constexpr float kExplosionRadius = 50;
  static inline const Vector3 kExplosionOffset{0, 0, -1};

  /// Every block and then every pillar: made kinematic, put back at its local position from
  /// creation time with no local rotation.
  void Init();
  /// Every block and then every pillar: made dynamic and pushed by the explosion.
  void Touch();

  /// Finds the active bodies on blockParent and below as the blocks, remembers the blocks' and
  /// pillars' local positions and logs "GoalFlag".
  void Awake() override;

  /// Editor fields: blockParent, pillars.
  static void Reflect(FieldList<GoalFlag>& f);

  Handle<Transform> blockParent;
  std::vector<Handle<Rigidbody>> pillars;
  /// The bodies found at creation, in hierarchy order.
  std::vector<Handle<Rigidbody>> blocks;
  std::vector<Vector3> blockInitPositions;
  std::vector<Vector3> pillarInitPositions;

 private:
  static void Restore(std::vector<Handle<Rigidbody>>& bodies, const std::vector<Vector3>& at);
  void Blow(std::vector<Handle<Rigidbody>>& bodies) const;
};

}  // namespace rs
