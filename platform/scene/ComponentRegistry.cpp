/*
 * Keeps one process-wide map from scene-file names to component types, in which a name has one
 * type and a type has one name. Add checks both directions before it writes, so a refused call
 * changes nothing.
 */
#include "platform/scene/ComponentRegistry.h"

#include <map>
#include <stdexcept>

namespace rs {
namespace {

std::map<std::string, ComponentType*, std::less<>>& Types() {
  static std::map<std::string, ComponentType*, std::less<>> types;
  return types;
}

}  // namespace

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  auto& types = Types();
  auto it = types.find(name);
  return it == types.end() ? nullptr : it->second;
}

void ComponentRegistry::Add(ComponentType& type, std::string name) {
  auto& types = Types();
  if (auto it = types.find(name); it != types.end()) {
    if (it->second == &type) return;
    throw std::logic_error("component name \"" + name + "\" is already taken by another type");
  }
  for (auto& [registered, other] : types)
    if (other == &type)
      throw std::logic_error("component type \"" + registered + "\" cannot also be named \"" +
                             name + "\"");
  // The type takes a copy first, because the next line moves the string into the map.
  type.name = name;
  types.emplace(std::move(name), &type);
}

}  // namespace rs
