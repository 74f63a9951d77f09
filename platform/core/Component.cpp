/*
 * Passes a component's requests on to the engine of its game object and checks each phase change
 * against the allowed transitions. The engine is reached through gameObject_, which starts null,
 * so these calls need a component that is already attached. SetEnabled and StartCoroutine open an
 * Engine::Scope because both can run component code before they return.
 */
#include "platform/core/Component.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StepGuard.h"

namespace rs {

Component::~Component() = default;

namespace {

// With assertions off its one call sits in an unevaluated sizeof, hence maybe_unused.
[[maybe_unused]] bool IsTransition(LifecyclePhase from, LifecyclePhase to) {
  using P = LifecyclePhase;
  switch (to) {
    case P::Awakened:
      // The step back from Enabled is a component switched off before its Start ran; Start stays
      // owed.
      return from == P::Created || from == P::Enabled;
    case P::Enabled:
      return from == P::Awakened;
    case P::Started:
      return from == P::Enabled || from == P::Disabled;
    case P::Disabled:
      return from == P::Started;
    case P::Destroyed:
      return from != P::Destroyed;
    case P::Created:
      break;
  }
  return false;
}

}  // namespace

void Component::EnterPhase(LifecyclePhase next) {
  RS_ASSERT(IsTransition(phase_, next), "a component's lifecycle skipped or repeated a step");
  phase_ = next;
}

Engine& Component::GetEngine() const { return gameObject_->GetEngine(); }
Clock& Component::Time() const { return gameObject_->GetEngine().Time(); }
const std::string& Component::Name() const { return gameObject_->Name(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && gameObject_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  const Engine::Scope scope(GetEngine());
  GetEngine().SetComponentEnabled(*this, enabled);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!routine) return {};
  // Looks at the object, not at enabled_: a disabled component on an active object may still start
  // routines.
  if (!gameObject_->ActiveInHierarchy() || phase_ == LifecyclePhase::Destroyed) {
    Log::Warning("Routine couldn't be started because " + gameObject_->Path() + " is inactive");
    return {};
  }
  const Engine::Scope scope(GetEngine());  // the first step runs now
  return GetEngine().Routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
  // Only routines hosted here may be stopped through this host.
  GetEngine().Routines().StopOn(*this, handle);
}

void Component::StopAllCoroutines() { GetEngine().Routines().StopAll(*this); }

void Component::LogRoutineError(RoutineHost& host, const std::exception_ptr& error) {
  // The cast relies on the engine's scheduler being given only Components as hosts.
  ReportStepFailure(error, "a routine", static_cast<Component&>(host).GetGameObject());
}

}  // namespace rs
