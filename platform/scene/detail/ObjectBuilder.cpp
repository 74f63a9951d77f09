// Building objects: keys, transform or rect, components, overrides, children and instances.

#include <set>
#include <stdexcept>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/MathFields.h"
#include "platform/scene/detail/SceneLoading.h"

namespace rs::detail {
namespace {

const std::string kDepthLimit = std::to_string(SceneLimits::kMaxHierarchyDepth);

}  // namespace

std::unique_ptr<GameObject> TreeReader::BuildObject(const json& o, TemplateEntry* owner,
                                                    bool fileRoot, size_t depth) {
  std::unique_ptr<GameObject> go = MakeObject(o, owner, fileRoot, depth);
  AddChildren(o, *go, depth);
  return go;
}

std::unique_ptr<GameObject> TreeReader::MakeObject(const json& o, TemplateEntry* owner,
                                                   bool fileRoot, size_t depth) {
  static const std::set<std::string, std::less<>> keys = {
      "name", "active",     "tag",      "layer",    "transform",
      "rect", "components", "children", "instance", "overrides"};
  if (!o.is_object()) FailType(*this, "an object", o);
  for (auto it = o.begin(); it != o.end(); ++it) {
    if (keys.contains(it.key())) continue;
    if (fileRoot && (it.key() == "format" || it.key() == "templates")) continue;
    const JsonPathStep at(*this, it.key());
    if (it.key() == "templates") Fail("a \"templates\" section belongs at the top of a file");
    Fail("unknown key \"" + it.key() + "\"");
  }
  if (depth > SceneLimits::kMaxHierarchyDepth)
    Fail("objects nest deeper than " + kDepthLimit + " levels");
  std::unique_ptr<GameObject> go;
  std::string templateName;
  if (o.contains("instance")) {
    go = MakeInstance(o, depth, templateName);
  } else {
    if (o.contains("overrides")) {
      const JsonPathStep at(*this, "overrides");
      Fail("\"overrides\" is only for instances (objects with \"instance\")");
    }
    if (!o.contains("name")) Fail("missing \"name\"");
    loader_.Spend(*this, 1, 0);
    go = loader_.GetEngine().CreateDetached("");
  }
  if (owner) owner->root = go.get();

  if (o.contains("name")) {
    const JsonPathStep at(*this, "name");
    go->SetName(ReadString(o["name"]));
  }
  if (o.contains("active")) {
    const JsonPathStep at(*this, "active");
    bool active = true;
    FieldTraits<bool>::Read(active, o["active"], *this);
    go->SetActive(active);  // detached: no hook runs
  }
  if (o.contains("tag")) {
    const JsonPathStep at(*this, "tag");
    go->SetTag(ReadString(o["tag"]));
  }
  if (o.contains("layer")) {
    const JsonPathStep at(*this, "layer");
    const json& layer = o["layer"];
    if (!layer.is_number_integer() || layer.get<int64_t>() < 0 || layer.get<int64_t>() > 31)
      Fail("expected a layer 0-31, got " + layer.dump());
    go->SetLayer(static_cast<int>(layer.get<int64_t>()));
  }
  if (o.contains("rect")) {
    const JsonPathStep at(*this, "rect");
    if (o.contains("transform")) Fail("\"transform\" and \"rect\" cannot both be given");
    ReadRect(o["rect"], *go);
  } else if (o.contains("transform")) {
    const JsonPathStep at(*this, "transform");
    // A rectangular element places itself from its anchors: a plain pose would be lost.
    const ComponentType* rectType = ComponentRegistry::Find("RectTransform");
    if (rectType && rectType->isInstance(go->GetTransform()))
      Fail("the copy of template \"" + templateName +
           "\" is a rectangular element: give \"rect\", not \"transform\"");
    ReadTransform(o["transform"], *go);
  }
  if (o.contains("components")) {
    const JsonPathStep at(*this, "components");
    ReadComponents(o["components"], *go);
  }
  if (o.contains("overrides")) {
    const JsonPathStep at(*this, "overrides");
    ReadOverrides(o["overrides"], *go, templateName);
  }
  return go;
}

void TreeReader::AddChildren(const json& o, GameObject& go, size_t depth) {
  if (!o.contains("children")) return;
  const JsonPathStep at(*this, "children");
  const json& children = o["children"];
  if (!children.is_array()) FailType(*this, "an array of objects", children);
  Engine& engine = loader_.GetEngine();
  for (size_t i = 0; i < children.size(); ++i) {
    const JsonPathStep atChild(*this, i);
    // Attached before its own children are made: attaching walks the subtree below the child,
    // which is then at most a template's copy, so a deep file costs time linear in its size.
    // Below a detached parent nothing runs (Engine::AddToScene).
    GameObject& child =
        engine.AddToScene(MakeObject(children[i], nullptr, false, depth + 1), &go.GetTransform());
    AddChildren(children[i], child, depth + 1);
  }
}

std::unique_ptr<GameObject> TreeReader::MakeInstance(const json& o, size_t depth,
                                                     std::string& templateName) {
  TemplateEntry* entry = nullptr;
  {
    const JsonPathStep at(*this, "instance");
    entry = &LookupTemplate(o["instance"]);
    const GameObject& original = loader_.Complete(*entry, *this);
    (void)original;
    if (depth + entry->height - 1 > SceneLimits::kMaxHierarchyDepth)
      Fail("the copy of template \"" + entry->name + "\" would nest objects deeper than " +
           kDepthLimit + " levels");
    loader_.Spend(*this, entry->objects, entry->components);
  }
  if (o.contains("components")) {
    const JsonPathStep at(*this, "components");
    Fail("an instance takes \"overrides\", not \"components\"");
  }
  templateName = entry->name;
  return loader_.GetEngine().CloneDetached(*entry->root, "");
}

void TreeReader::ReadTransform(const json& value, GameObject& go) {
  if (!value.is_object()) FailType(*this, "an object", value);
  Transform& t = go.GetTransform();
  for (auto it = value.begin(); it != value.end(); ++it) {
    const JsonPathStep at(*this, it.key());
    if (it.key() == "position") {
      Vector3 position{};
      FieldTraits<Vector3>::Read(position, it.value(), *this);
      t.SetLocalPosition(position);
    } else if (it.key() == "rotation") {
      Quaternion rotation = IdentityQuaternion();
      FieldTraits<Quaternion>::Read(rotation, it.value(), *this);
      t.SetLocalRotation(rotation);
    } else if (it.key() == "scale") {
      Vector3 scale{1.0f};
      FieldTraits<Vector3>::Read(scale, it.value(), *this);
      t.SetLocalScale(scale);
    } else {
      Fail("unknown key \"" + it.key() + "\"");
    }
  }
}

void TreeReader::ReadRect(const json& value, GameObject& go) {
  // Looked up by name so that the loader does not depend on the UI service.
  const ComponentType* rectType = ComponentRegistry::Find("RectTransform");
  if (!rectType || !rectType->make) Fail("rectangular elements are not available");
  if (!value.is_object()) FailType(*this, "an object", value);
  Transform* t = &go.GetTransform();
  if (!rectType->isInstance(*t)) {
    try {
      t = &go.UseTransform(*rectType);
    } catch (const std::invalid_argument&) {
      Fail("rectangular elements are not available (\"RectTransform\" is no transform)");
    }
  }
  json fields = json::object();
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (it.key() == "rotation") {
      const JsonPathStep at(*this, "rotation");
      Quaternion rotation = IdentityQuaternion();
      FieldTraits<Quaternion>::Read(rotation, it.value(), *this);
      t->SetLocalRotation(rotation);
    } else if (it.key() == "scale") {
      const JsonPathStep at(*this, "scale");
      Vector3 scale{1.0f};
      FieldTraits<Vector3>::Read(scale, it.value(), *this);
      t->SetLocalScale(scale);
    } else {
      fields[it.key()] = it.value();
    }
  }
  ReadFields(rectType->self(*t), *rectType->fields, fields, *this);
}

void TreeReader::ReadComponents(const json& value, GameObject& go) {
  if (!value.is_array()) FailType(*this, "an array of components", value);
  for (size_t i = 0; i < value.size(); ++i) {
    const JsonPathStep at(*this, i);
    const json& c = value[i];
    if (!c.is_object()) FailType(*this, "a component object", c);
    if (!c.contains("type")) Fail("missing \"type\"");
    Component* component = nullptr;
    const ComponentType* type = nullptr;
    {
      const JsonPathStep atType(*this, "type");
      const std::string name = ReadString(c["type"]);
      type = ComponentRegistry::Find(name);
      if (!type) Fail("unknown component type \"" + name + "\"");
      if (!type->add) Fail("component type \"" + name + "\" is abstract");
      loader_.Spend(*this, 0, 1);
      component = &go.AddComponent(*type);  // detached: no hook runs
      if (dynamic_cast<Transform*>(component))
        Fail("\"" + name + "\" is given by \"transform\" or \"rect\", not as a component");
    }
    ReadFields(type->self(*component), *type->fields, c, *this, "type");
  }
}

void TreeReader::ReadOverrides(const json& value, GameObject& go, const std::string& templateName) {
  if (!value.is_object()) FailType(*this, "an object of fields by component type", value);
  for (auto it = value.begin(); it != value.end(); ++it) {
    const JsonPathStep at(*this, it.key());
    const ComponentType* type = ComponentRegistry::Find(it.key());
    if (!type) Fail("unknown component type \"" + it.key() + "\"");
    Component* target = nullptr;
    for (auto& c : go.Components())
      if (type->isInstance(*c)) {
        target = c.get();
        break;
      }
    if (!target) Fail("the copy of template \"" + templateName + "\" has no " + it.key());
    if (!it.value().is_object()) FailType(*this, "an object of fields", it.value());
    ReadFields(type->self(*target), *type->fields, it.value(), *this);
  }
}

}  // namespace rs::detail
