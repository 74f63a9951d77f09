#pragma once

#include "platform/core/Transform.h"

namespace rs {

/// One transform's local pose, recorded so that a reset can put it back.
class TransformSnapshot {
 public:
  /// Records the transform's current local position and rotation.
  explicit TransformSnapshot(Transform& transform)
      : target(transform),
        localPosition(transform.LocalPosition()),
        localRotation(transform.LocalRotation()) {}
  /// Puts the recorded local pose back, relative to whatever the parent is now.
  void Restore() const {
    if (Transform* t = target.Get()) {
      t->SetLocalPosition(localPosition);
      t->SetLocalRotation(localRotation);
    }
  }

 private:
  Handle<Transform> target;
  Vector3 localPosition;
  Quaternion localRotation;
};

}  // namespace rs
