#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace rs {

/// A unit's animation controller: named trigger and bool parameters, created on first use.
class Animator : public Component {
 public:
  /// Sets a trigger; it stays set until a transition consumes it or it is reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  /// The bool's value; false for a parameter never set.
  bool GetBool(std::string_view name) const;
  /// True while the trigger is set and not yet consumed.
  bool IsTriggerSet(std::string_view name) const;

 private:
  struct Parameter {
    std::string name;
    bool isTrigger;
    bool value;
  };
  Parameter& Find(std::string_view name, bool isTrigger);
  const Parameter* Find(std::string_view name) const;
  void TraceSet(std::string_view name, bool value) const;

  std::vector<Parameter> parameters_;
};

}  // namespace rs
