/*
 * Keeps two maps over the registered component types, by scene-file name and by C++ class, both
 * filled by Add. Add makes its checks before it changes either map, so a refused registration
 * leaves them in step. The maps hold plain pointers, so each ComponentType must outlive its
 * entries.
 */
#include "platform/core/ComponentRegistry.h"

#include <map>
#include <stdexcept>
#include <typeindex>

namespace rs {
namespace {

// Built at the first call, so it exists however early a registration runs. std::less<> lets Find
// search by string_view without making a string.
std::map<std::string, ComponentType*, std::less<>>& Types() {
  static std::map<std::string, ComponentType*, std::less<>> types;
  return types;
}

std::map<std::type_index, ComponentType*>& ByClass() {
  static std::map<std::type_index, ComponentType*> types;
  return types;
}

}  // namespace

const ComponentType* ComponentRegistry::Find(const std::type_info& type) {
  auto& types = ByClass();
  auto it = types.find(type);
  return it == types.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  auto& types = Types();
  auto it = types.find(name);
  return it == types.end() ? nullptr : it->second;
}

void ComponentRegistry::Add(ComponentType& type, const std::type_info& cls, std::string name) {
  auto& types = Types();
  if (auto it = types.find(name); it != types.end()) {
    if (it->second == &type) return;
    throw std::logic_error("component name \"" + name + "\" is already taken by another type");
  }
  for (auto& [registered, other] : types)
    if (other == &type)
      throw std::logic_error("component type \"" + registered + "\" cannot also be named \"" +
                             name + "\"");
  type.name = name;
  types.emplace(std::move(name), &type);
  ByClass()[cls] = &type;
}

}  // namespace rs
