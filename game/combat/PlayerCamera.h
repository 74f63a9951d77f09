#pragma once

#include "platform/core/Component.h"
#include "platform/core/MulticastAction.h"
#include "platform/math/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace rs {

class Camera;

/// Turns a press on the screen into a world point: a physics ray from the camera through it.
class PlayerCamera : public Component {
 public:
  /// Raised with the hit point of a press whose ray hit a collider.
  MulticastAction<Vector3> TouchAction;

  void Awake() override;
  /// Casts when the primary press began this frame.
  void Update() override;
  /// Casts the ray through the pointer; raises TouchAction when it hits something.
  void CastTouch();

 private:
  Handle<Camera> targetCamera;
  RaycastHit hitInfo;
  Ray ray;
};

}  // namespace rs
