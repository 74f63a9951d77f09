#include "platform/scene/SceneLoader.h"

#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/MathFields.h"
#include "platform/scene/detail/JsonFile.h"

namespace rs {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

constexpr int kFormat = 1;
const char* const kFormatNote = " (this build reads format 1)";

struct SourceFile;

/// A template as declared in a "templates" section; built at most once per load.
struct TemplateEntry {
  enum class State { kNotBuilt, kBuilding, kBuilt };
  std::string name;
  const json* value = nullptr;  // inside `file`'s document
  SourceFile* file = nullptr;   // the file whose "templates" section declares it
  std::string pointer;          // of `value` in that file
  State state = State::kNotBuilt;
  GameObject* root = nullptr;  // set as soon as the root object exists
};

/// The template names a file can use: its own, then those of the file that included it.
struct Scope {
  Scope* parent = nullptr;
  std::map<std::string, TemplateEntry, std::less<>> templates;

  TemplateEntry* Find(std::string_view name) {
    for (Scope* s = this; s; s = s->parent)
      if (auto it = s->templates.find(name); it != s->templates.end()) return &it->second;
    return nullptr;
  }
};

struct SourceFile {
  std::string display;  // as given, or relative to it for an included file
  fs::path path;        // to open, and to resolve the files it names
  fs::path identity;    // the same file spelled one way, for cycle checks
  json doc;
  Scope scope;
};

/// A reference read in the first phase, resolved in the second.
struct PendingReference {
  std::string pointer;  // of the reference object
  std::string path;     // the "ref" value; empty for a template reference
  TemplateEntry* target = nullptr;
  const ComponentType* component = nullptr;  // the "component" type, if given
  const std::type_info* wanted = nullptr;    // the field's class; null for a game object
  std::function<bool(GameObject*, const std::string&)> assign;
};

/// The scene-file name of a field's class, or its C++ name while it has none.
std::string WantedName(const std::type_info* wanted) {
  if (!wanted) return "GameObject";
  const ComponentType* type = ComponentRegistry::Find(*wanted);
  return type ? type->name : DemangledName(*wanted);
}

class Loader;

/// One tree being built: the scene's roots or one template. It is the FieldReader of its values,
/// keeps the JSON path for error messages and the references to resolve from its own roots.
class TreeReader final : public FieldReader {
 public:
  TreeReader(Loader& loader, SourceFile& file, std::string basePointer, bool isTemplate)
      : loader_(loader), file_(file), base_(std::move(basePointer)), isTemplate_(isTemplate) {}

  [[noreturn]] void Fail(const std::string& what) override { FailAt(Pointer(), what); }
  [[noreturn]] void FailAt(const std::string& pointer, const std::string& what) const {
    throw SceneError(file_.display, pointer, what);
  }
  void PushKey(std::string_view key) override { path_.push_back(detail::PointerToken(key)); }
  void PushIndex(size_t index) override { path_.push_back(std::to_string(index)); }
  void Pop() override { path_.pop_back(); }
  void ReadReference(const json& value,
                     std::function<bool(GameObject*, const std::string&)> assign) override {
    ReadReferenceOf(value, nullptr, std::move(assign));
  }
  void ReadReferenceOf(const json& value, const std::type_info* wanted,
                       std::function<bool(GameObject*, const std::string&)> assign) override;
  std::string ReadAsset(const json& value) override;
  fs::path AssetsRoot() const override;

  std::string Pointer() const {
    std::string pointer = base_;
    for (auto& token : path_) pointer += "/" + token;
    return pointer;
  }

  /// Builds one object and everything below it, detached; `owner` learns the root at once.
  std::unique_ptr<GameObject> BuildObject(const json& o, TemplateEntry* owner, bool fileRoot);
  /// Reads the file's "templates" section into its scope; nothing is built yet.
  void DeclareTemplates();
  /// Checks the optional "format" key of the file's root object.
  void CheckFormat();
  /// Second phase: resolves every reference read so far from `roots`.
  void Resolve(const std::vector<GameObject*>& roots);

 private:
  GameObject* FindPath(const PendingReference& ref, const std::vector<GameObject*>& roots) const;
  void ReadTransform(const json& value, GameObject& go);
  void ReadRect(const json& value, GameObject& go);
  void ReadComponents(const json& value, GameObject& go);
  void ReadOverrides(const json& value, GameObject& go, const std::string& templateName);
  TemplateEntry& LookupTemplate(const json& nameValue);
  std::string ReadString(const json& value) {
    if (!value.is_string()) FailType(*this, "a string", value);
    return value.get<std::string>();
  }

  Loader& loader_;
  SourceFile& file_;
  std::string base_;
  std::vector<std::string> path_;
  bool isTemplate_;
  std::vector<PendingReference> pending_;
};

/// The state of one Load or LoadTemplateFile call. Everything it builds stays detached and
/// owned here until the whole load has succeeded.
class Loader {
 public:
  Loader(Engine& engine, fs::path assetsRoot)
      : engine_(engine), assetsRoot_(std::move(assetsRoot)) {}

  Engine& GetEngine() const { return engine_; }
  const fs::path& AssetsRootPath() const { return assetsRoot_; }

  /// Reads and parses a file; it stays alive for the whole load.
  SourceFile& OpenFile(const fs::path& path, std::string display) {
    auto file = std::make_unique<SourceFile>();
    file->display = std::move(display);
    file->path = path;
    file->identity = Identity(path);
    file->doc = detail::ParseJson(detail::ReadTextFile(path, file->display), file->display);
    files_.push_back(std::move(file));
    return *files_.back();
  }
  static fs::path Identity(const fs::path& path) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(path, ec);
    return ec ? fs::absolute(path).lexically_normal() : canonical;
  }

  void PushInclude(const SourceFile& file) { includes_.push_back(&file); }
  void PopInclude() { includes_.pop_back(); }

  /// Builds every template the file declares that is not built yet.
  void BuildAll(SourceFile& file) {
    for (auto& [name, entry] : file.scope.templates)
      if (entry.state == TemplateEntry::State::kNotBuilt) Build(entry);
  }

  /// The finished template, for an instance; a template that is still being built is a cycle.
  GameObject& Complete(TemplateEntry& entry, TreeReader& user) {
    if (entry.state == TemplateEntry::State::kBuilding)
      user.Fail("template \"" + entry.name + "\" contains itself (" + Chain(entry) + ")");
    if (entry.state == TemplateEntry::State::kNotBuilt) Build(entry);
    return *entry.root;
  }

  /// The template's root, for a reference; it may still be getting its values.
  GameObject& RootFor(TemplateEntry& entry, const TreeReader& user, const std::string& pointer) {
    if (!entry.root && entry.state == TemplateEntry::State::kNotBuilt) Build(entry);
    if (!entry.root)
      user.FailAt(pointer, "template \"" + entry.name +
                               "\" is referred to while its root is being made (" + Chain(entry) +
                               ")");
    return *entry.root;
  }

  /// Hands the built templates to the engine; called once the load can no longer fail.
  void CommitTemplates() {
    for (auto& tree : trees_) engine_.AddTemplate(std::move(tree));
    trees_.clear();
  }

 private:
  void Build(TemplateEntry& entry);
  std::string Chain(const TemplateEntry& entry) const {
    std::string chain;
    bool on = false;
    for (const TemplateEntry* e : building_) {
      on = on || e == &entry;
      if (on) chain += e->name + " -> ";
    }
    return chain + entry.name;
  }

  Engine& engine_;
  fs::path assetsRoot_;
  std::vector<std::unique_ptr<SourceFile>> files_;
  std::vector<std::unique_ptr<GameObject>> trees_;  // finished templates, not yet the engine's
  std::vector<const SourceFile*> includes_;         // files being read, outermost first
  std::vector<const TemplateEntry*> building_;      // templates being built, outermost first
};

void Loader::Build(TemplateEntry& entry) {
  entry.state = TemplateEntry::State::kBuilding;
  building_.push_back(&entry);
  std::unique_ptr<GameObject> root;
  const json& value = *entry.value;
  if (value.contains("file")) {
    SourceFile& from = *entry.file;
    const std::string pointer = entry.pointer + "/file";
    const std::string rel = value["file"].get<std::string>();
    const fs::path path = from.path.parent_path() / rel;
    const fs::path identity = Identity(path);
    for (const SourceFile* open : includes_)
      if (open->identity == identity)
        throw SceneError(from.display, pointer, "template file \"" + rel + "\" includes itself");
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
      throw SceneError(from.display, pointer, "template file \"" + rel + "\" not found");
    SourceFile& file =
        OpenFile(path, (fs::path(from.display).parent_path() / rel).lexically_normal().string());
    file.scope.parent = &from.scope;
    if (!file.doc.is_object())
      throw SceneError(file.display, "",
                       std::string("expected a JSON object (the template's root object), got ") +
                           file.doc.type_name());
    PushInclude(file);
    TreeReader unit(*this, file, "", true);
    unit.CheckFormat();
    unit.DeclareTemplates();
    BuildAll(file);
    root = unit.BuildObject(file.doc, &entry, true);
    unit.Resolve({root.get()});
    PopInclude();
  } else {
    TreeReader unit(*this, *entry.file, entry.pointer, true);
    root = unit.BuildObject(value, &entry, false);
    unit.Resolve({root.get()});
  }
  entry.root = root.get();
  entry.state = TemplateEntry::State::kBuilt;
  building_.pop_back();
  trees_.push_back(std::move(root));
}

void TreeReader::CheckFormat() {
  const json& doc = file_.doc;
  if (!doc.contains("format")) return;  // taken as the current format
  PushKey("format");
  const json& format = doc["format"];
  if (!format.is_number_integer()) FailType(*this, "the format number 1", format);
  if (format.get<int64_t>() != kFormat) Fail("unsupported format " + format.dump() + kFormatNote);
  Pop();
}

void TreeReader::DeclareTemplates() {
  const json& doc = file_.doc;
  if (!doc.contains("templates")) return;
  PushKey("templates");
  const json& section = doc["templates"];
  if (!section.is_object()) FailType(*this, "an object of templates by name", section);
  for (auto it = section.begin(); it != section.end(); ++it) {
    PushKey(it.key());
    const json& value = it.value();
    if (!value.is_object()) FailType(*this, "a template object or {\"file\": path}", value);
    if (value.contains("file")) {
      for (auto key = value.begin(); key != value.end(); ++key)
        if (key.key() != "file") {
          PushKey(key.key());
          Fail("a template given by \"file\" takes no other key");
        }
      PushKey("file");
      if (ReadString(value["file"]).empty()) Fail("empty template file path");
      Pop();
    }
    TemplateEntry entry;
    entry.name = it.key();
    entry.value = &value;
    entry.file = &file_;
    entry.pointer = Pointer();
    file_.scope.templates.emplace(it.key(), std::move(entry));
    Pop();
  }
  Pop();
}

TemplateEntry& TreeReader::LookupTemplate(const json& nameValue) {
  const std::string name = ReadString(nameValue);
  TemplateEntry* entry = file_.scope.Find(name);
  if (!entry) Fail("unknown template \"" + name + "\"");
  return *entry;
}

std::unique_ptr<GameObject> TreeReader::BuildObject(const json& o, TemplateEntry* owner,
                                                    bool fileRoot) {
  static const std::set<std::string, std::less<>> keys = {
      "name", "active",     "tag",      "layer",    "transform",
      "rect", "components", "children", "instance", "overrides"};
  if (!o.is_object()) FailType(*this, "an object", o);
  for (auto it = o.begin(); it != o.end(); ++it) {
    if (keys.contains(it.key())) continue;
    if (fileRoot && (it.key() == "format" || it.key() == "templates")) continue;
    PushKey(it.key());
    if (it.key() == "templates") Fail("a \"templates\" section belongs at the top of a file");
    Fail("unknown key \"" + it.key() + "\"");
  }
  Engine& engine = loader_.GetEngine();
  std::unique_ptr<GameObject> go;
  std::string templateName;
  if (o.contains("instance")) {
    PushKey("instance");
    TemplateEntry& entry = LookupTemplate(o["instance"]);
    GameObject& original = loader_.Complete(entry, *this);
    Pop();
    if (o.contains("components")) {
      PushKey("components");
      Fail("an instance takes \"overrides\", not \"components\"");
    }
    templateName = entry.name;
    go = engine.CloneDetached(original, "");
  } else {
    if (o.contains("overrides")) {
      PushKey("overrides");
      Fail("\"overrides\" is only for instances (objects with \"instance\")");
    }
    if (!o.contains("name")) Fail("missing \"name\"");
    go = engine.CreateDetached("");
  }
  if (owner) owner->root = go.get();

  if (o.contains("name")) {
    PushKey("name");
    go->SetName(ReadString(o["name"]));
    Pop();
  }
  if (o.contains("active")) {
    PushKey("active");
    bool active = true;
    FieldTraits<bool>::Read(active, o["active"], *this);
    go->SetActive(active);  // detached: no hook runs
    Pop();
  }
  if (o.contains("tag")) {
    PushKey("tag");
    go->SetTag(ReadString(o["tag"]));
    Pop();
  }
  if (o.contains("layer")) {
    PushKey("layer");
    const json& layer = o["layer"];
    if (!layer.is_number_integer() || layer.get<int64_t>() < 0 || layer.get<int64_t>() > 31)
      Fail("expected a layer 0-31, got " + layer.dump());
    go->SetLayer(static_cast<int>(layer.get<int64_t>()));
    Pop();
  }
  if (o.contains("rect")) {
    PushKey("rect");
    if (o.contains("transform")) Fail("\"transform\" and \"rect\" cannot both be given");
    ReadRect(o["rect"], *go);
    Pop();
  } else if (o.contains("transform")) {
    PushKey("transform");
    // A rectangular element places itself from its anchors: a plain pose would be lost.
    const ComponentType* rectType = ComponentRegistry::Find("RectTransform");
    if (rectType && rectType->isInstance(go->GetTransform()))
      Fail("the copy of template \"" + templateName +
           "\" is a rectangular element: give \"rect\", not \"transform\"");
    ReadTransform(o["transform"], *go);
    Pop();
  }
  if (o.contains("components")) {
    PushKey("components");
    ReadComponents(o["components"], *go);
    Pop();
  }
  if (o.contains("overrides")) {
    PushKey("overrides");
    ReadOverrides(o["overrides"], *go, templateName);
    Pop();
  }
  if (o.contains("children")) {
    PushKey("children");
    const json& children = o["children"];
    if (!children.is_array()) FailType(*this, "an array of objects", children);
    for (size_t i = 0; i < children.size(); ++i) {
      PushIndex(i);
      // Below a detached parent nothing runs (Engine::AddToScene).
      engine.AddToScene(BuildObject(children[i], nullptr, false), &go->GetTransform());
      Pop();
    }
    Pop();
  }
  return go;
}

void TreeReader::ReadTransform(const json& value, GameObject& go) {
  if (!value.is_object()) FailType(*this, "an object", value);
  Transform& t = go.GetTransform();
  for (auto it = value.begin(); it != value.end(); ++it) {
    PushKey(it.key());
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
    Pop();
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
      PushKey("rotation");
      Quaternion rotation = IdentityQuaternion();
      FieldTraits<Quaternion>::Read(rotation, it.value(), *this);
      t->SetLocalRotation(rotation);
      Pop();
    } else if (it.key() == "scale") {
      PushKey("scale");
      Vector3 scale{1.0f};
      FieldTraits<Vector3>::Read(scale, it.value(), *this);
      t->SetLocalScale(scale);
      Pop();
    } else {
      fields[it.key()] = it.value();
    }
  }
  ReadFields(rectType->self(*t), *rectType->fields, fields, *this);
}

void TreeReader::ReadComponents(const json& value, GameObject& go) {
  if (!value.is_array()) FailType(*this, "an array of components", value);
  for (size_t i = 0; i < value.size(); ++i) {
    PushIndex(i);
    const json& c = value[i];
    if (!c.is_object()) FailType(*this, "a component object", c);
    if (!c.contains("type")) Fail("missing \"type\"");
    PushKey("type");
    const std::string name = ReadString(c["type"]);
    const ComponentType* type = ComponentRegistry::Find(name);
    if (!type) Fail("unknown component type \"" + name + "\"");
    if (!type->add) Fail("component type \"" + name + "\" is abstract");
    Component& component = go.AddComponent(*type);  // detached: no hook runs
    if (dynamic_cast<Transform*>(&component))
      Fail("\"" + name + "\" is given by \"transform\" or \"rect\", not as a component");
    Pop();
    ReadFields(type->self(component), *type->fields, c, *this, "type");
    Pop();
  }
}

void TreeReader::ReadOverrides(const json& value, GameObject& go, const std::string& templateName) {
  if (!value.is_object()) FailType(*this, "an object of fields by component type", value);
  for (auto it = value.begin(); it != value.end(); ++it) {
    PushKey(it.key());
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
    Pop();
  }
}

void TreeReader::ReadReferenceOf(const json& value, const std::type_info* wanted,
                                 std::function<bool(GameObject*, const std::string&)> assign) {
  if (!value.is_object())
    FailType(*this, "a reference {\"ref\": path} or {\"template\": name}", value);
  for (auto it = value.begin(); it != value.end(); ++it)
    if (it.key() != "ref" && it.key() != "template" && it.key() != "component") {
      PushKey(it.key());
      Fail("unknown key \"" + it.key() + "\" in a reference");
    }
  const bool hasRef = value.contains("ref");
  if (hasRef == value.contains("template"))
    Fail(hasRef ? "a reference takes \"ref\" or \"template\", not both"
                : "expected a reference {\"ref\": path} or {\"template\": name}");
  PendingReference ref;
  ref.pointer = Pointer();
  ref.wanted = wanted;
  ref.assign = std::move(assign);
  if (hasRef) {
    PushKey("ref");
    ref.path = ReadString(value["ref"]);
    if (ref.path.empty()) Fail("empty reference path");
    std::string_view rest = ref.path;
    if (isTemplate_ && rest != "." && rest.starts_with("./")) rest.remove_prefix(2);
    if (!isTemplate_ && (rest == "." || rest.starts_with("./")))
      Fail("\".\" is a template's root; a scene reference starts with a root object's name");
    if (rest != ".")
      for (size_t start = 0;;) {
        const size_t slash = rest.find('/', start);
        if (rest.substr(start, slash - start).empty())
          Fail("reference \"" + ref.path + "\" has an empty name");
        if (slash == std::string_view::npos) break;
        start = slash + 1;
      }
    Pop();
  } else {
    PushKey("template");
    ref.target = &LookupTemplate(value["template"]);
    Pop();
  }
  if (value.contains("component")) {
    PushKey("component");
    const std::string name = ReadString(value["component"]);
    ref.component = ComponentRegistry::Find(name);
    if (!ref.component) Fail("unknown component type \"" + name + "\"");
    Pop();
  }
  pending_.push_back(std::move(ref));
}

GameObject* TreeReader::FindPath(const PendingReference& ref,
                                 const std::vector<GameObject*>& roots) const {
  std::string_view rest = ref.path;
  const std::string pointer = ref.pointer + "/ref";
  if (isTemplate_) {
    if (rest == ".") return roots.front();
    if (rest.starts_with("./")) rest.remove_prefix(2);
  }
  const std::string quoted = "reference \"" + ref.path + "\"";
  GameObject* current = isTemplate_ ? roots.front() : nullptr;
  std::string walked;  // the names matched so far, as written
  for (size_t start = 0;;) {
    const size_t slash = rest.find('/', start);
    const std::string_view name = rest.substr(start, slash - start);
    GameObject* found = nullptr;
    int count = 0;
    auto consider = [&](GameObject* candidate) {
      if (candidate->Name() != name) return;
      if (!found) found = candidate;
      ++count;
    };
    if (current)
      for (auto& child : current->Children()) consider(child.get());
    else
      for (GameObject* root : roots) consider(root);
    const std::string where = !walked.empty() ? "\"" + walked + "\" has"
                              : current       ? "the template's root has"
                                              : "the scene has";
    const std::string what = current ? (count > 1 ? " children named \"" : " child \"")
                                     : (count > 1 ? " root objects named \"" : " root object \"");
    if (count == 0)
      FailAt(pointer,
             quoted + " resolves to nothing: " + where + " no" + what + std::string(name) + "\"");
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
  for (PendingReference& ref : pending_) {
    GameObject* target;
    std::string label;
    std::string pointer;
    if (ref.target) {
      pointer = ref.pointer + "/template";
      target = &loader_.RootFor(*ref.target, *this, pointer);
      label = "template \"" + ref.target->name + "\"";
    } else {
      pointer = ref.pointer + "/ref";
      target = FindPath(ref, roots);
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
      if (!ref.assign(target, found->Type()->name))
        FailAt(ref.pointer + "/component",
               "the field takes " + wanted + ", not " + ref.component->name);
    } else if (!ref.assign(target, "")) {
      FailAt(pointer, ref.target ? label + " has no " + wanted
                                 : "reference " + label + " resolves to nothing: " + label +
                                       " has no " + wanted);
    }
  }
  pending_.clear();
}

std::string TreeReader::ReadAsset(const json& value) {
  if (!value.is_object()) FailType(*this, "an asset {\"asset\": path}", value);
  for (auto it = value.begin(); it != value.end(); ++it)
    if (it.key() != "asset" && it.key() != "sprite") {
      PushKey(it.key());
      Fail("unknown key \"" + it.key() + "\" in an asset");
    }
  if (!value.contains("asset")) Fail("missing \"asset\"");
  PushKey("asset");
  const std::string text = ReadString(value["asset"]);
  const fs::path rel(text);
  if (text.empty()) Fail("empty asset path");
  if (rel.has_root_path())
    Fail("asset path \"" + text + "\" must be relative to the assets folder");
  const fs::path normal = rel.lexically_normal();
  if (normal.empty() || *normal.begin() == ".." || normal == ".")
    Fail("asset path \"" + text + "\" leaves the assets folder");
  std::error_code ec;
  const fs::path full = loader_.AssetsRootPath() / normal;
  if (fs::is_directory(full, ec)) Fail("asset \"" + text + "\" is a folder, not a file");
  if (!fs::exists(full, ec)) Fail("missing asset \"" + text + "\"");
  Pop();
  if (value.contains("sprite")) {
    PushKey("sprite");
    ReadString(value["sprite"]);
    Pop();
  }
  return (loader_.AssetsRootPath() / normal).string();
}

fs::path TreeReader::AssetsRoot() const { return loader_.AssetsRootPath(); }

void ReadSettings(TreeReader& unit, const json& value, SceneSettings& settings) {
  if (!value.is_object()) FailType(unit, "an object", value);
  for (auto it = value.begin(); it != value.end(); ++it) {
    unit.PushKey(it.key());
    const json& v = it.value();
    if (it.key() == "fixedDeltaTime") {
      FieldTraits<float>::Read(settings.fixedDeltaTime, v, unit);
      if (!(settings.fixedDeltaTime > 0))
        unit.Fail("expected a positive number of seconds, got " + v.dump());
    } else if (it.key() == "gravity") {
      FieldTraits<Vector3>::Read(settings.gravity, v, unit);
    } else if (it.key() == "queriesHitTriggers") {
      FieldTraits<bool>::Read(settings.queriesHitTriggers, v, unit);
    } else if (it.key() == "productName") {
      FieldTraits<std::string>::Read(settings.productName, v, unit);
    } else {
      unit.Fail("unknown setting \"" + it.key() + "\"");
    }
    unit.Pop();
  }
}

}  // namespace

SceneLoadResult SceneLoader::Load(Engine& engine, const fs::path& file, const fs::path& assetsRoot,
                                  SettingsApplier applySettings) {
  const Engine::Scope scope(engine);
  Loader loader(engine, assetsRoot);
  SourceFile& scene = loader.OpenFile(file, file.string());
  if (!scene.doc.is_object())
    throw SceneError(scene.display, "",
                     std::string("expected a JSON object, got ") + scene.doc.type_name());
  TreeReader unit(loader, scene, "", false);
  for (auto it = scene.doc.begin(); it != scene.doc.end(); ++it)
    if (it.key() != "format" && it.key() != "settings" && it.key() != "templates" &&
        it.key() != "objects") {
      unit.PushKey(it.key());
      unit.Fail("unknown key \"" + it.key() + "\"");
    }
  unit.CheckFormat();

  SceneLoadResult result;
  if (scene.doc.contains("settings")) {
    unit.PushKey("settings");
    ReadSettings(unit, scene.doc["settings"], result.settings);
    unit.Pop();
  }

  loader.PushInclude(scene);
  unit.DeclareTemplates();
  loader.BuildAll(scene);

  if (!scene.doc.contains("objects")) unit.Fail("missing \"objects\"");
  unit.PushKey("objects");
  const json& objects = scene.doc["objects"];
  if (!objects.is_array()) FailType(unit, "an array of objects", objects);
  std::vector<std::unique_ptr<GameObject>> roots;
  std::vector<GameObject*> rootPointers;
  for (size_t i = 0; i < objects.size(); ++i) {
    unit.PushIndex(i);
    roots.push_back(unit.BuildObject(objects[i], nullptr, false));
    rootPointers.push_back(roots.back().get());
    unit.Pop();
  }
  unit.Pop();
  unit.Resolve(rootPointers);

  // Nothing below can fail: the engine changes only from here on.
  if (applySettings) applySettings(engine, result.settings);
  for (auto& [name, entry] : scene.scope.templates) result.templates[name] = entry.root;
  loader.CommitTemplates();
  // Every root joins the scene switched off, then they are switched on in file order: all of
  // them are in the scene before the first Awake, as the scene was authored.
  std::vector<bool> active;
  for (auto& root : roots) {
    active.push_back(root->ActiveSelf());
    root->SetActive(false);
  }
  for (auto& root : roots) result.roots.push_back(&engine.AddToScene(std::move(root)));
  for (size_t i = 0; i < result.roots.size(); ++i)
    if (active[i] && result.roots[i]) result.roots[i]->SetActive(true);
  return result;
}

std::unique_ptr<GameObject> SceneLoader::LoadTemplateFile(Engine& engine, const fs::path& file,
                                                          const fs::path& assetsRoot) {
  const Engine::Scope scope(engine);
  Loader loader(engine, assetsRoot);
  SourceFile& source = loader.OpenFile(file, file.string());
  if (!source.doc.is_object())
    throw SceneError(source.display, "",
                     std::string("expected a JSON object (the template's root object), got ") +
                         source.doc.type_name());
  TreeReader unit(loader, source, "", true);
  unit.CheckFormat();
  loader.PushInclude(source);
  unit.DeclareTemplates();
  loader.BuildAll(source);
  std::unique_ptr<GameObject> root = unit.BuildObject(source.doc, nullptr, true);
  unit.Resolve({root.get()});
  loader.CommitTemplates();
  return root;
}

}  // namespace rs
