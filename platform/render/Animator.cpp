#include "platform/render/Animator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"

namespace rs {

Animator::Parameter& Animator::Find(std::string_view name, bool isTrigger) {
  for (auto& p : parameters_)
    if (p.name == name) return p;
  parameters_.push_back({std::string(name), isTrigger, false});
  return parameters_.back();
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
  for (auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::TraceSet(std::string_view name, bool value) const {
  if (Trace::Enabled())
    Trace::Emit("anim", {{"object", GetGameObject().Name()}, {"param", name}, {"value", value}});
}

void Animator::SetTrigger(std::string_view name) {
  Find(name, true).value = true;
  TraceSet(name, true);
}

void Animator::ResetTrigger(std::string_view name) { Find(name, true).value = false; }

void Animator::SetBool(std::string_view name, bool value) {
  Find(name, false).value = value;
  TraceSet(name, value);
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = Find(name);
  return p && !p->isTrigger && p->value;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const Parameter* p = Find(name);
  return p && p->isTrigger && p->value;
}

}  // namespace rs
