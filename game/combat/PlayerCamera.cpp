/*
 * Polls for a press each frame and, when its ray hits a collider, passes the hit point to
 * listeners such as Player::Shoot.
 */
#include "game/combat/PlayerCamera.h"

#include "platform/core/GameObject.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

namespace rs {

void PlayerCamera::Awake() { targetCamera = GetGameObject().GetComponent<Camera>(); }

void PlayerCamera::Update() {
  if (Input::GetMouseButtonDown(0)) CastTouch();
}

void PlayerCamera::CastTouch() {
  Camera* camera = targetCamera.Get();
  // Without a camera on this object, presses are ignored.
  if (!camera) return;
  ray = camera->ScreenPointToRay(Input::MousePosition());
  if (!Physics::Raycast(ray, hitInfo)) return;
  if (TouchAction) TouchAction.Invoke(hitInfo.point);
}

}  // namespace rs
