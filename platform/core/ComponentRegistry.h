#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace rs {

/// Component classes by the names scene files use for them. Registration happens at start-up,
/// from the main thread, before any scene is loaded.
class ComponentRegistry {
 public:
  /// Names T for scene files (TypeOf<T>().name becomes `name`). Registering the same name and
  /// type again is harmless; a name already taken by another type, or a second name for the same
  /// type, throws std::logic_error and changes nothing.
  template <class T>
  static void Register(std::string name) {
    Add(TypeOf<T>(), typeid(T), std::move(name));
  }
  /// The type registered under `name`, or null.
  static const ComponentType* Find(std::string_view name);
  /// The registered type of class `type`, or null when that class has no name yet.
  static const ComponentType* Find(const std::type_info& type);

 private:
  static void Add(ComponentType& type, const std::type_info& cls, std::string name);
};

}  // namespace rs
