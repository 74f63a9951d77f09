#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace rs {

/// Component classes by the names scene files use for them.
class ComponentRegistry {
 public:
  /// Names T for scene files; registering the same name and type again is harmless.
  template <class T>
  static void Register(std::string name) {
    ComponentType& type = TypeOf<T>();
    type.name = name;
    Types()[std::move(name)] = &type;
  }
  /// The type registered under `name`, or null.
  static const ComponentType* Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(std::string(name));
    return it == types.end() ? nullptr : it->second;
  }

 private:
  static std::map<std::string, const ComponentType*>& Types() {
    static std::map<std::string, const ComponentType*> types;
    return types;
  }
};

}  // namespace rs
