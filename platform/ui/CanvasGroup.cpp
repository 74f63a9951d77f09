/*
 * Holds an element's opacity and works out an object's total opacity by multiplying the enabled
 * groups met on the way up.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace rs {

void CanvasGroup::Reflect(FieldList<CanvasGroup>& f) { f.Field("alpha", &CanvasGroup::alpha_); }

void CanvasGroup::SetAlpha(float alpha) { alpha_ = Mathf::Clamp01(alpha); }

void CanvasGroup::Awake() { RectTransform::Require(GetGameObject()).group_ = this; }

void CanvasGroup::OnDestroy() {
  if (RectTransform* rect = RectTransform::Of(GetTransform()); rect && rect->group_.Get() == this)
    rect->group_.Reset();
}

float CanvasGroup::InheritedAlpha(const GameObject& object) {
  float alpha = 1;
  // A disabled group is skipped without ending the walk; groups of 0.5 on two levels give 0.25.
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (const RectTransform* rect = RectTransform::Of(*t))
      if (const CanvasGroup* group = rect->group_.Get(); group && group->Enabled())
        alpha *= group->alpha_;
  return alpha;
}

}  // namespace rs
