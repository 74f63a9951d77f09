// Field overrides: values given outside the scene file (the runner's --set), applied to the
// built scene before anything runs.

#include "platform/core/ComponentRegistry.h"
#include "platform/scene/detail/SceneLoading.h"

namespace rs::detail {
namespace {

/// The override's value: its text as JSON, or the text itself as a string when it is not JSON.
json OverrideValue(const std::string& text) {
  json value = json::parse(text, nullptr, false);
  if (value.is_discarded()) return json(text);
  return value;
}

void CollectComponents(GameObject& object, const ComponentType& type,
                       std::vector<Component*>& out) {
  for (auto& c : object.Components())
    if (type.isInstance(*c)) out.push_back(c.get());
  for (auto& child : object.Children()) CollectComponents(*child, type, out);
}

}  // namespace

void ApplyOverrides(Loader& loader, SourceFile& scene, const std::vector<GameObject*>& roots,
                    const std::vector<FieldOverride>& overrides) {
  for (const FieldOverride& override : overrides) {
    SourceFile& source = loader.AddValue(OverrideValue(override.value), scene, override.Source());
    TreeReader reader(loader, source, "", false);
    const ComponentType* type = ComponentRegistry::Find(override.type);
    if (!type) reader.Fail("unknown component type \"" + override.type + "\"");
    const FieldInfo* field = type->Field(override.field);
    if (!field) reader.Fail("unknown field \"" + override.field + "\" of " + override.type);
    std::vector<Component*> targets;
    for (GameObject* root : roots) CollectComponents(*root, *type, targets);
    if (targets.empty()) reader.Fail("the scene has no " + override.type);
    for (Component* target : targets) field->read(type->self(*target), source.doc, reader);
    reader.Resolve(roots);
  }
}

}  // namespace rs::detail
