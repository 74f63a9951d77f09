#include "game/feedback/Tracer.h"

#include <algorithm>

#include "framework/services/ObjectManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace rs {

void Tracer::Reflect(FieldList<Tracer>& f) {
  f.Field("maxLength", &Tracer::maxLength);
  f.Field("minLength", &Tracer::minLength);
  f.Field("width", &Tracer::width);
}

void Tracer::Awake() {
  if (MeshRenderer* mesh = GetGameObject().GetComponent<MeshRenderer>()) mesh_ = mesh;
}

void Tracer::Follow(Transform& bullet) {
  bullet_ = bullet;
  start_ = bullet.Position();
  ShowMesh(false);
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
  const float length = std::min(Magnitude(head - start_), maxLength);
  const bool shown = length >= minLength && length > 0;
  ShowMesh(shown);
  if (!shown) return;
  Transform& t = GetTransform();
  const Quaternion rotation = bullet->Rotation();
  t.SetPositionAndRotation(head - rotation * Vector3(0, 0, length * 0.5f), rotation);
  // World sizes, whatever the pool's holder is scaled by.
  const Transform* holder = t.Parent();
  const Vector3 parentScale = holder ? holder->LossyScale() : Vector3(1, 1, 1);
  auto local = [](float world, float scale) { return scale != 0 ? world / scale : world; };
  t.SetLocalScale(Vector3(local(width, parentScale.x), local(width, parentScale.y),
                          local(length, parentScale.z)));
}

}  // namespace rs
