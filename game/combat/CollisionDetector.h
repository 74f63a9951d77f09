#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathFields.h"
#include "platform/core/MulticastAction.h"

namespace rs {

class BoxCollider;
class Collider;
class GameObject;

/// The query shape of a collision detector; stored as a 32-bit integer.
enum class DetectorShape : int32_t { Box = 0, Sphere = 1 };

template <>
struct EnumNames<DetectorShape> {
  static const std::array<std::pair<const char*, DetectorShape>, 2>& Names() {
    static const std::array<std::pair<const char*, DetectorShape>, 2> names{
        {{"Box", DetectorShape::Box}, {"Sphere", DetectorShape::Sphere}}};
    return names;
  }
};

/// Every frame while active, finds the colliders overlapping a box or sphere placed relative to
/// its object and reports each one, or reports that there was nothing. Allocates nothing per
/// frame: the result buffer is made once.
class CollisionDetector : public Component {
 public:
  /// Raised once per collider found, with the collider's object.
  MulticastAction<GameObject&> OnDetectCollision;
  /// Raised once in each frame in which nothing was found.
  MulticastAction<> OnDetectNothing;
  /// True after a frame in which a collider was reported, false after an empty frame.
  bool detectPlayer = false;

  /// Makes the result buffer.
  void Awake() override;
  /// The detection step.
  void Update() override;

  bool DetectedCollision() const { return detectedCollision; }
  /// The buffer as the last step filled it; entries not filled are empty.
  std::span<const Handle<Collider>> CollisionResults() const { return collisionResults; }
  /// Strictly inside the box collider (a point on a face is outside).
  static bool PointInOABB(Vector3 point, const BoxCollider& box);
  /// Inside this detector's box on the flagged axes, in its local space (faces count inside).
  bool PointInOABB(Vector3 point, bool checkX, bool checkY, bool checkZ) const;
  /// Inside this detector's box taken axis-aligned in world space, ignoring rotation.
  bool CheckInsideDetector(Vector3 point, bool checkX, bool checkY, bool checkZ) const;
  /// The number of listeners on one of the detector's events.
  template <class... Args>
  static int GetListenerNumber(const MulticastAction<Args...>& event) {
    return event.ListenerCount();
  }

  /// The largest overlap result buffer a scene may give (`resultLength`).
  static constexpr int kMaxResultLength = 1024;

  static void Reflect(FieldList<CollisionDetector>& f);

 private:
  bool Detect();
  int OverlapBox();
  int OverlapSphere();
  Vector3 WorldCenter() const;

  DetectorShape shape = DetectorShape::Box;
  Vector3 centerOffset{0, 0, 0};
  Vector3 size{0, 0, 0};
  LayerMask layerMask;
  float radius = 0;
  int resultLength = 5;
  Transform* cachedTransform = nullptr;
  std::vector<Handle<Collider>> collisionResults;
  bool detectedCollision = false;
};

}  // namespace rs
