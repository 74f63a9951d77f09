#include "game/feedback/Tracer.h"

#include <algorithm>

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

void Tracer::OnEnable() {
  const Transform* bullet = GetTransform().Parent();
  start_ = bullet ? bullet->Position() : GetTransform().Position();
  if (MeshRenderer* mesh = mesh_.Get()) mesh->SetEnabled(false);
}

void Tracer::LateUpdate() {
  Transform* bullet = GetTransform().Parent();
  MeshRenderer* mesh = mesh_.Get();
  if (!bullet || !mesh) return;
  const float length = std::min(Magnitude(bullet->Position() - start_), maxLength);
  const bool shown = length >= minLength && length > 0;
  if (mesh->Enabled() != shown) mesh->SetEnabled(shown);
  if (!shown) return;
  // The bullet's own scale applies to its children: undo it so the sizes are world units.
  const Vector3 parentScale = bullet->LossyScale();
  auto local = [](float world, float scale) { return scale != 0 ? world / scale : world; };
  GetTransform().SetLocalPosition(Vector3(0, 0, local(-length * 0.5f, parentScale.z)));
  GetTransform().SetLocalScale(Vector3(local(width, parentScale.x), local(width, parentScale.y),
                                       local(length, parentScale.z)));
}

}  // namespace rs
