#pragma once

// The scene loader's working state, shared by its parts: the files read (SceneLoader.cpp), the
// objects built from them (ObjectBuilder.cpp), the templates (Templates.cpp), the references
// resolved once everything exists (References.cpp) and the asset and template paths
// (AssetPaths.cpp).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/Reflection.h"
#include "platform/scene/SceneLoader.h"

namespace rs::detail {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct SourceFile;

/// A template as declared in a "templates" section; built at most once per load.
struct TemplateEntry {
  enum class State { kNotBuilt, kBuilding, kBuilt };
  std::string name;
  json value;                  // taken out of `file`'s document; null once the template is built
  SourceFile* file = nullptr;  // the file whose "templates" section declares it
  std::string pointer;         // of `value` in that file
  State state = State::kNotBuilt;
  GameObject* root = nullptr;  // set as soon as the root object exists
  /// What one copy of the built template makes, counted against the load's budget.
  size_t objects = 0;
  size_t components = 0;
  /// Levels of objects from the root down to the deepest, the root being 1.
  size_t height = 0;
  /// The longest chain of templates this one is built from, itself included: 1, plus the
  /// chain of each template it copies, refers to or (a template file) declares.
  size_t chain = 1;
};

/// The template names a file can use: its own, then those of the file that included it.
struct Scope {
  Scope* parent = nullptr;
  /// In name order, the order they are built in.
  std::map<std::string, TemplateEntry, std::less<>> templates;

  /// Declares a template; a name declared already keeps its first entry. Names declared in
  /// order are added at the end, without a search.
  void Add(const std::string& name, TemplateEntry entry);
  TemplateEntry* Find(std::string_view name);

 private:
  // The same entries by name, so that a scene of many templates finds each in constant time.
  std::unordered_map<std::string_view, TemplateEntry*> byName_;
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

class Loader;

/// The children of each object by name, indexed when a reference first goes through the object,
/// so resolving stays linear however many siblings a reference chooses among.
class ChildNames {
 public:
  struct Entry {
    GameObject* first = nullptr;
    size_t count = 0;
  };
  /// The children of `parent` (the roots when null) named `name`.
  const Entry* Find(const GameObject* parent, const std::vector<GameObject*>& roots,
                    std::string_view name);

 private:
  using Index = std::unordered_map<std::string_view, Entry>;
  std::unordered_map<const GameObject*, Index> byParent_;
};

/// One tree being built: the scene's roots or one template. It is the FieldReader of its values,
/// keeps the JSON path for error messages and the references to resolve from its own roots.
class TreeReader final : public FieldReader {
 public:
  TreeReader(Loader& loader, SourceFile& file, std::string basePointer, bool isTemplate)
      : loader_(loader), file_(file), base_(std::move(basePointer)), isTemplate_(isTemplate) {}

  [[noreturn]] void Fail(const std::string& what) override { FailAt(Pointer(), what); }
  [[noreturn]] void FailAt(const std::string& pointer, const std::string& what) const;
  void PushKey(std::string_view key) override { path_.push_back(JsonPointerToken(key)); }
  void PushIndex(size_t index) override { path_.push_back(std::to_string(index)); }
  void Pop() override { path_.pop_back(); }
  void ReadReference(const json& value,
                     std::function<bool(GameObject*, const std::string&)> assign) override {
    ReadReferenceOf(value, nullptr, std::move(assign));
  }
  void ReadReferenceOf(const json& value, const std::type_info* wanted,
                       std::function<bool(GameObject*, const std::string&)> assign) override;
  std::string ReadAsset(const json& value) override;
  std::string AssetsRoot() const override;

  std::string Pointer() const;
  SourceFile& File() const { return file_; }

  /// Builds one object and everything below it, detached, at `depth` in its tree (a root is 1);
  /// `owner` learns the root at once.
  std::unique_ptr<GameObject> BuildObject(const json& o, TemplateEntry* owner, bool fileRoot,
                                          size_t depth);
  /// Reads the file's "templates" section into its scope; nothing is built yet.
  void DeclareTemplates();
  /// Checks the optional "format" key of the file's root object.
  void CheckFormat();
  /// Reads the scene's "settings" section.
  void ReadSettings(const json& value, SceneSettings& settings);
  /// Second phase: resolves every reference read so far from `roots`.
  void Resolve(const std::vector<GameObject*>& roots);
  std::string ReadString(const json& value) {
    if (!value.is_string()) FailType(*this, "a string", value);
    return value.get<std::string>();
  }

 private:
  GameObject* FindPath(const PendingReference& ref, const std::vector<GameObject*>& roots,
                       ChildNames& names) const;
  /// The copy of the template `instance` names, for an object that gives "components" too when
  /// `hasComponents` (refused).
  std::unique_ptr<GameObject> MakeInstance(const json& instance, bool hasComponents, size_t depth,
                                           std::string& templateName);
  /// The object with its keys and components, without its children.
  std::unique_ptr<GameObject> MakeObject(const json& o, TemplateEntry* owner, bool fileRoot,
                                         size_t depth);
  /// Makes the children `o` lists below `go`, which is at `depth`.
  void AddChildren(const json& o, GameObject& go, size_t depth);
  void ReadTransform(const json& value, GameObject& go);
  void ReadRect(const json& value, GameObject& go);
  void ReadComponents(const json& value, GameObject& go);
  void ReadOverrides(const json& value, GameObject& go, const std::string& templateName);
  TemplateEntry& LookupTemplate(const json& nameValue);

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
  /// `treeRoot` is the folder template files must stay inside.
  Loader(Engine& engine, fs::path assetsRoot, fs::path treeRoot)
      : engine_(engine), assetsRoot_(std::move(assetsRoot)), treeRoot_(std::move(treeRoot)) {}

  Engine& GetEngine() const { return engine_; }
  const fs::path& AssetsRootPath() const { return assetsRoot_; }

  /// Reads and parses a file, or takes `text` as its content; it stays alive for the whole load.
  SourceFile& OpenFile(const fs::path& path, std::string display);
  SourceFile& OpenText(std::string_view text, const fs::path& path, std::string display);
  /// A value that did not come from a file (a field override), read like one named `display`
  /// whose templates are those of `scene`.
  SourceFile& AddValue(json value, const SourceFile& scene, std::string display);

  /// Marks a file as being read, for cycle checks, until PopInclude.
  void PushInclude(const SourceFile& file);
  void PopInclude();

  /// Builds every template the file declares that is not built yet.
  void BuildAll(SourceFile& file);
  /// The finished template, for an instance; a template that is still being built is a cycle.
  GameObject& Complete(TemplateEntry& entry, TreeReader& user);
  /// The template's root, for a reference; it may still be getting its values.
  GameObject& RootFor(TemplateEntry& entry, const TreeReader& user, const std::string& pointer);

  /// Counts objects and components made against the load's budget; fails at `user`'s place
  /// when the budget would be exceeded.
  void Spend(TreeReader& user, size_t objects, size_t components);

  /// Hands the built templates to the engine; called once the load can no longer fail.
  void CommitTemplates();

 private:
  void Build(TemplateEntry& entry);
  /// Notes that the template being built uses `used`; fails at `pointer` of `file` when that
  /// makes its chain longer than SceneLimits::kMaxTemplateNesting.
  void Depend(const TemplateEntry& used, const std::string& file, const std::string& pointer);
  /// Depend without the failure: true when the chain has become too long.
  bool ChainTooLong(const TemplateEntry& used);
  std::unique_ptr<GameObject> BuildFromFile(TemplateEntry& entry);
  std::string Chain(const TemplateEntry& entry) const;

  Engine& engine_;
  fs::path assetsRoot_;
  fs::path treeRoot_;
  size_t objects_ = 0;
  size_t components_ = 0;
  std::vector<std::unique_ptr<SourceFile>> files_;
  std::vector<std::unique_ptr<GameObject>> trees_;  // finished templates, not yet the engine's
  std::vector<const SourceFile*> includes_;         // files being read, outermost first
  std::map<fs::path, size_t> including_;            // identities of those files, with a count
  std::vector<TemplateEntry*> building_;            // templates being built, outermost first
};

/// Applies each override to every component of its type below `roots` (SceneLoader::Load),
/// resolving the references an override's value holds from the same roots.
void ApplyOverrides(Loader& loader, SourceFile& scene, const std::vector<GameObject*>& roots,
                    const std::vector<FieldOverride>& overrides);

/// Frees a part of a document that the load has read for the last time, while its nodes are
/// still in the cache: a large document freed at the end of the load would be fetched from memory
/// once more, node by node.
inline void Release(json& value) { value = nullptr; }

/// The scene-file name of a field's class, or its C++ name while it has none.
std::string WantedName(const std::type_info* wanted);

/// The same file spelled one way, for cycle checks.
fs::path FileIdentity(const fs::path& path);

/// The folder that a top-level file's template files must stay inside: the assets folder when
/// the file lies in it, else the file's own folder.
fs::path TemplateTreeRoot(const fs::path& file, const fs::path& assetsRoot);

/// Checks the template file path `text` that `from` names at `pointer` and returns the file to
/// open; refuses a path that is absolute, leaves `treeRoot` or holds a NUL byte.
fs::path TemplateFilePath(const SourceFile& from, const std::string& pointer,
                          const std::string& text, const fs::path& treeRoot,
                          const fs::path& assetsRoot);

}  // namespace rs::detail
