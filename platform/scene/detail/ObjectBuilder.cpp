// Building objects: keys, transform or rect, components, overrides, children and instances.

#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/MathFields.h"
#include "platform/scene/detail/SceneLoading.h"

namespace rs::detail {
namespace {

// Turns the JSON of one object into a detached GameObject with everything below it. BuildObject
// has MakeObject create the object itself and then lets AddChildren recurse, so a parent is
// complete before its children exist. An object is either created empty and filled from
// "components", or copied from a finished template by MakeInstance and adjusted by "overrides".
// Objects and components are charged to the Loader's budget before they are made. References met
// in field values are only queued on the reader, so TreeReader::Resolve has to follow once the
// tree stands.
const std::string kDepthLimit = std::to_string(SceneLimits::kMaxHierarchyDepth);

/// The members of an object that the loader reads, found in one pass over its keys rather than a
/// search of the object for each.
struct ObjectMembers {
  const json* name = nullptr;
  const json* active = nullptr;
  const json* tag = nullptr;
  const json* layer = nullptr;
  const json* transform = nullptr;
  const json* rect = nullptr;
  const json* components = nullptr;
  const json* children = nullptr;
  const json* instance = nullptr;
  const json* overrides = nullptr;

  /// Where the member named `key` goes; null for a key an object does not take.
  const json** Slot(std::string_view key) {
    // Pairs each accepted key with its field. A new key needs both a field above and a row here:
    // without the row MakeObject refuses it as unknown.
    static constexpr std::pair<std::string_view, const json * ObjectMembers::*> kSlots[] = {
        {"name", &ObjectMembers::name},
        {"active", &ObjectMembers::active},
        {"tag", &ObjectMembers::tag},
        {"layer", &ObjectMembers::layer},
        {"transform", &ObjectMembers::transform},
        {"rect", &ObjectMembers::rect},
        {"components", &ObjectMembers::components},
        {"children", &ObjectMembers::children},
        {"instance", &ObjectMembers::instance},
        {"overrides", &ObjectMembers::overrides}};
    for (const auto& [name, member] : kSlots)
      if (key == name) return &(this->*member);
    return nullptr;
  }
};

}  // namespace

// MakeObject must finish first: ReadRect can give the object another transform through
// UseTransform, and AddChildren attaches the children to that transform.
std::unique_ptr<GameObject> TreeReader::BuildObject(const json& o, TemplateEntry* owner,
                                                    bool fileRoot, size_t depth) {
  std::unique_ptr<GameObject> go = MakeObject(o, owner, fileRoot, depth);
  AddChildren(o, *go, depth);
  return go;
}

std::unique_ptr<GameObject> TreeReader::MakeObject(const json& o, TemplateEntry* owner,
                                                   bool fileRoot, size_t depth) {
  if (!o.is_object()) FailType(*this, "an object", o);
  ObjectMembers m;
  // Every key is checked before an object is created or charged, so a misspelled key fails the
  // load instead of being ignored.
  for (auto it = o.begin(); it != o.end(); ++it) {
    if (const json** slot = m.Slot(it.key())) {
      *slot = &it.value();
      continue;
    }
    // BuildFromFile has already handled these two through CheckFormat and DeclareTemplates; the
    // "templates" key stays in the document after its members were moved out.
    if (fileRoot && (it.key() == "format" || it.key() == "templates")) continue;
    const JsonPathStep at(*this, it.key());
    if (it.key() == "templates") Fail("a \"templates\" section belongs at the top of a file");
    Fail("unknown key \"" + it.key() + "\"");
  }
  // A root has depth 1, so an object exactly at the limit is still accepted.
  if (depth > SceneLimits::kMaxHierarchyDepth)
    Fail("objects nest deeper than " + kDepthLimit + " levels");
  std::unique_ptr<GameObject> go;
  std::string templateName;
  if (m.instance) {
    go = MakeInstance(*m.instance, m.components != nullptr, depth, templateName);
  } else {
    if (m.overrides) {
      const JsonPathStep at(*this, "overrides");
      Fail("\"overrides\" is only for instances (objects with \"instance\")");
    }
    // Only a new object must have a name; an instance may leave it out.
    if (!m.name) Fail("missing \"name\"");
    loader_.Spend(*this, 1, 0);
    go = loader_.GetEngine().CreateDetached("");
  }
  // Set before any field is read, so that a template built while this one is unfinished can
  // already refer to this root through Loader::RootFor.
  if (owner) owner->root = go.get();

  if (m.name) {
    const JsonPathStep at(*this, "name");
    go->SetName(ReadString(*m.name));
  }
  if (m.active) {
    const JsonPathStep at(*this, "active");
    bool active = true;
    FieldTraits<bool>::Read(active, *m.active, *this);
    go->SetActive(active);  // detached: no hook runs
  }
  if (m.tag) {
    const JsonPathStep at(*this, "tag");
    go->SetTag(ReadString(*m.tag));
  }
  if (m.layer) {
    const JsonPathStep at(*this, "layer");
    const json& layer = *m.layer;
    // An unsigned number too large for int64_t turns negative in the conversion and is refused by
    // the lower bound: 18446744073709551615 reads as -1. A fraction such as 3.0 is no integer and
    // is refused too.
    if (!layer.is_number_integer() || layer.get<int64_t>() < 0 || layer.get<int64_t>() > 31)
      Fail("expected a layer 0-31, got " + layer.dump());
    go->SetLayer(static_cast<int>(layer.get<int64_t>()));
  }
  if (m.rect) {
    const JsonPathStep at(*this, "rect");
    if (m.transform) Fail("\"transform\" and \"rect\" cannot both be given");
    ReadRect(*m.rect, *go);
  } else if (m.transform) {
    const JsonPathStep at(*this, "transform");
    // A rectangular element places itself from its anchors: a plain pose would be lost.
    const ComponentType* rectType = ComponentRegistry::Find("RectTransform");
    // The transform can already be rectangular here because the object is a copy of a rectangular
    // template. When the type is not registered there is nothing to check.
    if (rectType && rectType->isInstance(go->GetTransform()))
      Fail("the copy of template \"" + templateName +
           "\" is a rectangular element: give \"rect\", not \"transform\"");
    ReadTransform(*m.transform, *go);
  }
  if (m.components) {
    const JsonPathStep at(*this, "components");
    ReadComponents(*m.components, *go);
  }
  if (m.overrides) {
    const JsonPathStep at(*this, "overrides");
    ReadOverrides(*m.overrides, *go, templateName);
  }
  return go;
}

// Reads the "children" value, which MakeObject accepts as a key but leaves alone. It runs for
// instances too, so children listed beside "instance" are added to those the copy brought along.
void TreeReader::AddChildren(const json& o, GameObject& go, size_t depth) {
  const auto found = o.find("children");
  if (found == o.end()) return;
  const JsonPathStep at(*this, "children");
  const json& children = *found;
  if (!children.is_array()) FailType(*this, "an array of objects", children);
  Engine& engine = loader_.GetEngine();
  for (size_t i = 0; i < children.size(); ++i) {
    const JsonPathStep atChild(*this, i);
    // Attached before its own children are made: attaching walks the subtree below the child,
    // which is then at most a template's copy, so a deep file costs time linear in its size.
    // Below a detached parent nothing runs (Engine::AddToScene).
    GameObject& child =
        engine.AddToScene(MakeObject(children[i], nullptr, false, depth + 1), &go.GetTransform());
    // The recursion is bounded: MakeObject has just refused the child if depth + 1 is over the
    // limit.
    AddChildren(children[i], child, depth + 1);
  }
}

std::unique_ptr<GameObject> TreeReader::MakeInstance(const json& instance, bool hasComponents,
                                                     size_t depth, std::string& templateName) {
  TemplateEntry* entry = nullptr;
  {
    const JsonPathStep at(*this, "instance");
    entry = &LookupTemplate(instance);
    // Must come before the checks below: the template's height and totals are zero until it is
    // built. It also refuses a template that contains itself.
    const GameObject& original = loader_.Complete(*entry, *this);
    (void)original;
    // The copy's root takes level `depth` itself, hence the minus one: a template of height 3
    // placed at depth 4 reaches level 6.
    if (depth + entry->height - 1 > SceneLimits::kMaxHierarchyDepth)
      Fail("the copy of template \"" + entry->name + "\" would nest objects deeper than " +
           kDepthLimit + " levels");
    // The whole copy is charged before it is made. Building the template was charged as well, so a
    // template of 5 objects copied twice costs 15.
    loader_.Spend(*this, entry->objects, entry->components);
  }
  if (hasComponents) {
    const JsonPathStep at(*this, "components");
    Fail("an instance takes \"overrides\", not \"components\"");
  }
  templateName = entry->name;
  return loader_.GetEngine().CloneDetached(*entry->root, "");
}

// Sets only the parts that are given. An instance with just "position" keeps the rotation and
// scale of its template.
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
  // A copy of a rectangular template keeps its transform, and with it the values of keys not given
  // here.
  if (!rectType->isInstance(*t)) {
    // Turns the engine's exception into a load error that names the place in the file.
    try {
      t = &go.UseTransform(*rectType);
    } catch (const std::invalid_argument&) {
      Fail("rectangular elements are not available (\"RectTransform\" is no transform)");
    }
  }
  // Rotation and scale go through the Transform setters, the remaining keys through the type's
  // registered fields, so the call below has to leave these two out.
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
    }
  }
  // The other keys in the same order: an object's members are sorted by key.
  ReadFieldsExcept(rectType->self(*t), *rectType->fields, value, *this, {"rotation", "scale"});
}

void TreeReader::ReadComponents(const json& value, GameObject& go) {
  if (!value.is_array()) FailType(*this, "an array of components", value);
  for (size_t i = 0; i < value.size(); ++i) {
    const JsonPathStep at(*this, i);
    const json& c = value[i];
    if (!c.is_object()) FailType(*this, "a component object", c);
    // Needed before c["type"] below: on a const json, operator[] requires the key to exist.
    if (!c.contains("type")) Fail("missing \"type\"");
    Component* component = nullptr;
    const ComponentType* type = nullptr;
    {
      // Ends with this block, so that errors in the component's fields point at the fields and not
      // at "type".
      const JsonPathStep atType(*this, "type");
      const std::string name = ReadString(c["type"]);
      type = ComponentRegistry::Find(name);
      if (!type) Fail("unknown component type \"" + name + "\"");
      if (!type->add) Fail("component type \"" + name + "\" is abstract");
      loader_.Spend(*this, 0, 1);
      component = &go.AddComponent(*type);  // detached: no hook runs
      // Known only once the component exists. The failure ends the load, and the detached object
      // is dropped with the component.
      if (dynamic_cast<Transform*>(component))
        Fail("\"" + name + "\" is given by \"transform\" or \"rect\", not as a component");
    }
    ReadFields(type->self(*component), *type->fields, c, *this, "type");
  }
}

// Changes fields of components the copy already has; fields not named keep the template's values.
// Only the copy's root object is searched, not its children. A reference given here is queued on
// this reader, so its path is followed in the tree that holds the copy, not inside the template.
void TreeReader::ReadOverrides(const json& value, GameObject& go, const std::string& templateName) {
  if (!value.is_object()) FailType(*this, "an object of fields by component type", value);
  for (auto it = value.begin(); it != value.end(); ++it) {
    const JsonPathStep at(*this, it.key());
    const ComponentType* type = ComponentRegistry::Find(it.key());
    if (!type) Fail("unknown component type \"" + it.key() + "\"");
    Component* target = nullptr;
    // Takes the first match: with two components of the type, the second stays as the template
    // made it.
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
