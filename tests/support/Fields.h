#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace rs::test {

/// Sets editor fields of a component from JSON, the way a scene file would; references are
/// paths from the engine's roots and resolve at once.
class TestFieldReader : public FieldReader {
 public:
  explicit TestFieldReader(Engine& engine) : engine_(engine) {}
  [[noreturn]] void Fail(const std::string& what) override { throw std::runtime_error(what); }
  void PushKey(std::string_view) override {}
  void PushIndex(size_t) override {}
  void Pop() override {}
  void ReadReference(const nlohmann::json& value,
                     std::function<bool(GameObject*, const std::string&)> assign) override {
    GameObject* target = engine_.Find(value.at("ref").get<std::string>());
    if (!target || !assign(target, value.value("component", ""))) Fail("unresolved reference");
  }
  std::string ReadAsset(const nlohmann::json& value) override { return value.at("asset"); }

 private:
  Engine& engine_;
};

/// Assigns `fields` (a JSON object of editor field values) to the component.
inline void SetFields(Component& component, const nlohmann::json& fields) {
  TestFieldReader reader(component.GetEngine());
  const ComponentType& type = *component.Type();
  ReadFields(type.self(component), *type.fields, fields, reader);
}

}  // namespace rs::test
