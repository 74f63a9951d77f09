/*
 * Draws a streak by stretching one mesh between two points behind a moving bullet. Follow stores
 * the bullet, its start and the muzzle's offset from it; LateUpdate then measures the straight
 * distance flown, asks PointAt for both ends and sets the transform. When the bullet is gone or
 * inactive, the object is pushed back to the pool, or just switched off without a manager.
 */
#include "game/feedback/Tracer.h"

#include <algorithm>

#include "framework/services/ObjectManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace rs {

void Tracer::Reflect(FieldList<Tracer>& f) {
  f.Field("maxLength", &Tracer::maxLength);
  f.Field("minLength", &Tracer::minLength);
  f.Field("width", &Tracer::width);
  f.Field("joinDistance", &Tracer::joinDistance);
}

void Tracer::Awake() {
  if (MeshRenderer* mesh = GetGameObject().GetComponent<MeshRenderer>()) mesh_ = mesh;
}

void Tracer::Follow(Transform& bullet, Vector3 muzzle) {
  bullet_ = bullet;
  start_ = bullet.Position();
  muzzleOffset_ = muzzle - start_;
  // Hidden until LateUpdate has a length to draw, so a reused streak doesn't show its last pose.
  ShowMesh(false);
}

Vector3 Tracer::PointAt(float flown, Vector3 direction) const {
  // The muzzle offset shrinks linearly: with joinDistance 4 it counts 0.75 at 1 unit flown and
  // nothing from 4 on. A joinDistance of zero or less drops it altogether.
  const float away = joinDistance > 0 ? std::max(0.0f, 1 - flown / joinDistance) : 0.0f;
  return start_ + direction * flown + muzzleOffset_ * away;
}

void Tracer::ShowMesh(bool shown) {
  MeshRenderer* mesh = mesh_.Get();
  if (mesh && mesh->Enabled() != shown) mesh->SetEnabled(shown);
}

void Tracer::LateUpdate() {
  Transform* bullet = bullet_.Get();
  if (!bullet || !bullet->GetGameObject().ActiveInHierarchy()) {
    bullet_.Reset();
    if (ObjectManager::Instance())
      ObjectManager::Push(GetGameObject());
    else
      GetGameObject().SetActive(false);
    return;
  }
  const Vector3 head = bullet->Position();
  const float flown = Magnitude(head - start_);
  const float length = std::min(flown, maxLength);
  // The second test matters when minLength is 0: a bullet that hasn't moved would otherwise divide
  // by a zero flown below.
  const bool shown = length >= minLength && length > 0;
  ShowMesh(shown);
  if (!shown) return;
  const Vector3 direction = (head - start_) / flown;
  const Vector3 front = PointAt(flown, direction);
  // At 5 units flown with maxLength 3, the back lies 2 units along, where half the muzzle offset
  // remains, while the front is exactly on the bullet.
  const Vector3 back = PointAt(flown - length, direction);
  const Vector3 along = front - back;
  const float drawn = Magnitude(along);
  // The bend can change the distance between the ends, so it is measured again, and a zero length
  // gives no direction to look along.
  if (drawn <= 0) return;
  Transform& t = GetTransform();
  t.SetPositionAndRotation((front + back) * 0.5f, LookRotation(along / drawn));
  // World sizes, whatever the pool's holder is scaled by.
  const Transform* holder = t.Parent();
  const Vector3 parentScale = holder ? holder->LossyScale() : Vector3(1, 1, 1);
  auto local = [](float world, float scale) { return scale != 0 ? world / scale : world; };
  // The mesh is stretched along local z. A drawn length of 3 under a parent scaled by 2 gets a
  // local z of 1.5.
  t.SetLocalScale(Vector3(local(width, parentScale.x), local(width, parentScale.y),
                          local(drawn, parentScale.z)));
}

}  // namespace rs
