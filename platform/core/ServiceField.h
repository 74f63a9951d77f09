#pragma once

#include <type_traits>
#include <utility>

#include "platform/core/ServiceState.h"

namespace rs {

/// A public static field of a service (`GameManager::BackButtonAction = ...`) whose value each
/// engine keeps for itself, in the service's ServiceState<State>: reading it gives the current
/// engine's `State::*Member`, assigning sets it there, as a plain static field does while one
/// engine runs. With several engines alive and none running, a read gives the member's default
/// and an assignment does nothing; both log one error naming the field.
template <class State, auto Member>
class ServiceField {
 public:
  using Value = std::remove_cvref_t<decltype(std::declval<State&>().*Member)>;

  /// `name` is how error lines name the field ("GameManager::BackButtonAction").
  explicit constexpr ServiceField(const char* name) : name_(name) {}
  ServiceField(const ServiceField&) = delete;
  ServiceField& operator=(const ServiceField&) = delete;

  /// The current engine's value.
  operator Value() const {
    static const State neutral{};
    return ServiceState<State>::Read(name_, neutral).*Member;
  }
  /// Sets the current engine's value.
  ServiceField& operator=(Value value) {
    if (State* state = ServiceState<State>::For(name_)) state->*Member = std::move(value);
    return *this;
  }

 private:
  const char* name_;
};

}  // namespace rs
