#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace rs {

Component::~Component() = default;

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
  if (!gameObject_->ActiveInHierarchy() || destroyed_) {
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
  const std::string& path = static_cast<Component&>(host).GetGameObject().Path();
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error("Exception in a routine of " + path + ": " + e.what());
  } catch (...) {
    Log::Error("Exception in a routine of " + path);
  }
}

}  // namespace rs
