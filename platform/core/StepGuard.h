#pragma once

#include <exception>
#include <string_view>

#include "platform/core/Component.h"

namespace rs {

class GameObject;

/// Reports an exception that escaped `what` ("Update", "a routine") of a component of `object`:
/// logged as one error naming the object ("Exception in Update of A/B: reason"), and the caller
/// goes on. Running out of memory cannot be gone on from: it is rethrown as FatalError ("out of
/// memory in Update of A/B"), as is a FatalError itself, and nothing is logged.
void ReportStepFailure(const std::exception_ptr& error, std::string_view what,
                       const GameObject& object);

/// Runs `step`, one hook of `component`; what escapes it is reported by ReportStepFailure.
template <class Step>
void RunGuarded(const Component& component, const char* what, Step&& step) {
  try {
    step();
  } catch (...) {
    ReportStepFailure(std::current_exception(), what, component.GetGameObject());
  }
}

}  // namespace rs
