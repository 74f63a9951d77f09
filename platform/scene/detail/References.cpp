// References: read in the first phase as paths or template names, resolved in the second.

#include "platform/core/ComponentRegistry.h"
#include "platform/scene/detail/SceneLoading.h"

namespace rs::detail {

// Handles references in two phases, because the object a reference names may not exist when its
// field is read. ReadReferenceOf checks the form and queues a PendingReference with the callback
// that will store the result. Resolve then finds each target, through FindPath and the ChildNames
// index for a path or Loader::RootFor for a template, and calls that callback. The tree must be
// complete and its names final by then, since the index is filled once per parent and holds views
// of the names. WantedName supplies the class name for error messages.
std::string WantedName(const std::type_info* wanted) {
  if (!wanted) return "GameObject";
  const ComponentType* type = ComponentRegistry::Find(*wanted);
  return type ? type->name : DemangledName(*wanted);
}

void TreeReader::ReadReferenceOf(const json& value, const std::type_info* wanted,
                                 std::function<bool(GameObject*, const std::string&)> assign) {
  if (!value.is_object())
    FailType(*this, "a reference {\"ref\": path} or {\"template\": name}", value);
  for (auto it = value.begin(); it != value.end(); ++it)
    if (it.key() != "ref" && it.key() != "template" && it.key() != "component") {
      const JsonPathStep at(*this, it.key());
      Fail("unknown key \"" + it.key() + "\" in a reference");
    }
  const bool hasRef = value.contains("ref");
  // Equal means both keys or neither, and exactly one is required; hasRef then tells which of the
  // two messages applies.
  if (hasRef == value.contains("template"))
    Fail(hasRef ? "a reference takes \"ref\" or \"template\", not both"
                : "expected a reference {\"ref\": path} or {\"template\": name}");
  PendingReference ref;
  // Taken now because the reader's path has moved on by the time Resolve runs; Resolve appends
  // "/ref", "/template" or "/component" to it.
  ref.pointer = Pointer();
  ref.wanted = wanted;
  ref.assign = std::move(assign);
  if (hasRef) {
    const JsonPathStep at(*this, "ref");
    ref.path = ReadString(value["ref"]);
    if (ref.path.empty()) Fail("empty reference path");
    std::string_view rest = ref.path;
    // Inside a template "./Arm/Hand" and "Arm/Hand" mean the same; FindPath strips the prefix in
    // the same way.
    if (isTemplate_ && rest != "." && rest.starts_with("./")) rest.remove_prefix(2);
    if (!isTemplate_ && (rest == "." || rest.starts_with("./")))
      Fail("\".\" is a template's root; a scene reference starts with a root object's name");
    if (rest != ".")
      for (size_t start = 0;;) {
        // Walks the names between slashes. "A//B" fails at the second name, and "A/" at the empty
        // one after the slash. Without a further slash the count is huge and substr stops at the
        // end of the text.
        const size_t slash = rest.find('/', start);
        if (rest.substr(start, slash - start).empty())
          Fail("reference \"" + ref.path + "\" has an empty name");
        if (slash == std::string_view::npos) break;
        start = slash + 1;
      }
  } else {
    const JsonPathStep at(*this, "template");
    // Looked up now so that an unknown name fails at its own place; the template itself may stay
    // unbuilt until Resolve.
    ref.target = &LookupTemplate(value["template"]);
  }
  if (value.contains("component")) {
    const JsonPathStep at(*this, "component");
    const std::string name = ReadString(value["component"]);
    ref.component = ComponentRegistry::Find(name);
    if (!ref.component) Fail("unknown component type \"" + name + "\"");
  }
  pending_.push_back(std::move(ref));
}

const ChildNames::Entry* ChildNames::Find(const GameObject* parent,
                                          const std::vector<GameObject*>& roots,
                                          std::string_view name) {
  // The index is filled on the first visit to a parent only. The scene's roots are filed under
  // null, so one ChildNames serves a single list of roots.
  auto [it, made] = byParent_.try_emplace(parent);
  Index& index = it->second;
  if (made) {
    auto add = [&](GameObject* object) {
      // Siblings A, B, A give A a count of 2 with the first A kept, which lets FindPath report the
      // ambiguity.
      Entry& entry = index[object->Name()];
      if (!entry.first) entry.first = object;
      ++entry.count;
    };
    if (parent)
      for (auto& child : parent->Children()) add(child.get());
    else
      for (GameObject* root : roots) add(root);
  }
  auto found = index.find(name);
  return found == index.end() ? nullptr : &found->second;
}

GameObject* TreeReader::FindPath(const PendingReference& ref, const std::vector<GameObject*>& roots,
                                 ChildNames& names) const {
  std::string_view rest = ref.path;
  const std::string pointer = ref.pointer + "/ref";
  if (isTemplate_) {
    // A template is resolved with its one root as the whole list, so front() is that root.
    if (rest == ".") return roots.front();
    if (rest.starts_with("./")) rest.remove_prefix(2);
  }
  const std::string quoted = "reference \"" + ref.path + "\"";
  // The first name of "Arm/Hand" is a child of the root in a template, but a root object in a
  // scene.
  GameObject* current = isTemplate_ ? roots.front() : nullptr;
  std::string walked;  // the names matched so far, as written
  for (size_t start = 0;;) {
    const size_t slash = rest.find('/', start);
    const std::string_view name = rest.substr(start, slash - start);
    const ChildNames::Entry* entry = names.Find(current, roots, name);
    GameObject* found = entry ? entry->first : nullptr;
    const size_t count = entry ? entry->count : 0;
    const std::string where = !walked.empty() ? "\"" + walked + "\" has"
                              : current       ? "the template's root has"
                                              : "the scene has";
    const std::string what = current ? (count > 1 ? " children named \"" : " child \"")
                                     : (count > 1 ? " root objects named \"" : " root object \"");
    if (count == 0)
      FailAt(pointer,
             quoted + " resolves to nothing: " + where + " no" + what + std::string(name) + "\"");
    // Duplicates are refused at each step of the path, so the order of siblings never decides
    // which object is meant.
    if (count > 1)
      FailAt(pointer, quoted + " is ambiguous: " + where + " " + std::to_string(count) + what +
                          std::string(name) + "\"");
    current = found;
    walked += (walked.empty() ? "" : "/") + std::string(name);
    if (slash == std::string_view::npos) return current;
    start = slash + 1;
  }
}

void TreeReader::Resolve(const std::vector<GameObject*>& roots) {
  ChildNames names;
  for (PendingReference& ref : pending_) {
    GameObject* target;
    std::string label;
    std::string pointer;
    if (ref.target) {
      pointer = ref.pointer + "/template";
      // This may build the template now, if nothing has needed it before.
      target = &loader_.RootFor(*ref.target, *this, pointer);
      label = "template \"" + ref.target->name + "\"";
    } else {
      pointer = ref.pointer + "/ref";
      target = FindPath(ref, roots, names);
      label = "\"" + ref.path + "\"";
    }
    const std::string wanted = WantedName(ref.wanted);
    if (ref.component) {
      const Component* found = nullptr;
      for (auto& c : target->Components())
        if (c->Type() && ref.component->isInstance(*c)) {
          found = c.get();
          break;
        }
      if (!found) FailAt(ref.pointer + "/component", label + " has no " + ref.component->name);
      // The callback gets the name of the component's own type, which can differ from the type
      // asked for. It returns false when the field does not take it.
      if (!ref.assign(target, found->Type()->name))
        FailAt(ref.pointer + "/component",
               "the field takes " + wanted + ", not " + ref.component->name);
    } else if (!ref.assign(target, "")) {
      FailAt(pointer, ref.target ? label + " has no " + wanted
                                 : "reference " + label + " resolves to nothing: " + label +
                                       " has no " + wanted);
    }
  }
  // Keeps a later Resolve from assigning the same references again.
  pending_.clear();
}

}  // namespace rs::detail
