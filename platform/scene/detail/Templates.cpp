// Templates: the "templates" sections, building each template once, template files and cycles.

#include <system_error>

#include "platform/scene/detail/SceneLoading.h"

namespace rs::detail {
namespace {

// Declares templates, builds each at most once and stops cycles and excessive nesting.
// DeclareTemplates moves a file's template values into its Scope without building them. Build
// makes one detached tree, with BuildFromFile handling templates that live in another file.
// BuildAll starts builds in name order, but Complete and RootFor also start them on demand, so one
// template can be built in the middle of another; the entry's state and the building_ stack track
// this. Finished trees wait in trees_ until CommitTemplates hands them to the engine.
constexpr int kFormat = 1;
const char* const kFormatNote = " (this build reads format 1)";

/// Counts what one copy of `root` makes and how deep it is; iterative, as trees may be deep.
void Measure(const GameObject& root, TemplateEntry& entry) {
  entry.objects = entry.components = entry.height = 0;
  // A root with two children, one of which has a child, measures 4 objects and height 3.
  std::vector<std::pair<const GameObject*, size_t>> stack{{&root, 1}};
  while (!stack.empty()) {
    auto [object, level] = stack.back();
    stack.pop_back();
    ++entry.objects;
    entry.components += object->Components().size();
    entry.height = std::max(entry.height, level);
    for (auto& child : object->Children()) stack.push_back({child.get(), level + 1});
  }
}

std::string NestingMessage() {
  return "templates nest deeper than " + std::to_string(SceneLimits::kMaxTemplateNesting) +
         " levels (instances inside templates, or template files naming template files)";
}

}  // namespace

void Scope::Add(const std::string& name, TemplateEntry entry) {
  const size_t before = templates.size();
  const auto it = templates.emplace_hint(templates.end(), name, std::move(entry));
  // The size tells whether the name was new, since emplace_hint returns just an iterator. The view
  // and pointer stored here stay valid because map nodes do not move when others are added.
  if (templates.size() != before) byName_.emplace(it->first, &it->second);
}

// The file's own names come first, so they hide equal names of the file that included it.
TemplateEntry* Scope::Find(std::string_view name) {
  for (Scope* s = this; s; s = s->parent)
    if (auto it = s->byName_.find(name); it != s->byName_.end()) return it->second;
  return nullptr;
}

void Loader::BuildAll(SourceFile& file) {
  // The state is tested as each entry is reached, since building an earlier one may have built it
  // on demand.
  for (auto& [name, entry] : file.scope.templates)
    if (entry.state == TemplateEntry::State::kNotBuilt) Build(entry);
}

GameObject& Loader::Complete(TemplateEntry& entry, TreeReader& user) {
  // Copying needs a finished tree, so meeting an unfinished one here is a cycle. For a that copies
  // b that copies a, the message shows "a -> b -> a".
  if (entry.state == TemplateEntry::State::kBuilding)
    user.Fail("template \"" + entry.name + "\" contains itself (" + Chain(entry) + ")");
  if (entry.state == TemplateEntry::State::kNotBuilt) Build(entry);
  // The copy's place is spelled out only for the message.
  if (ChainTooLong(entry)) throw SceneError(user.File().display, user.Pointer(), NestingMessage());
  return *entry.root;
}

// Less strict than Complete: an unfinished template will do once its root exists, so two templates
// can refer to each other.
GameObject& Loader::RootFor(TemplateEntry& entry, const TreeReader& user,
                            const std::string& pointer) {
  if (!entry.root && entry.state == TemplateEntry::State::kNotBuilt) Build(entry);
  // Happens when the root is itself an instance whose template is being built, or when a template
  // file is still building the templates it declares.
  if (!entry.root)
    user.FailAt(pointer, "template \"" + entry.name +
                             "\" is referred to while its root is being made (" + Chain(entry) +
                             ")");
  Depend(entry, user.File().display, pointer);
  return *entry.root;
}

void Loader::Spend(TreeReader& user, size_t objects, size_t components) {
  // Comparing with what is left avoids overflow in a sum, and the running total never passes the
  // limit, so the subtraction cannot wrap. With a limit of 100 and 97 used, 3 fit and 4 fail.
  if (objects > SceneLimits::kMaxObjects - objects_)
    user.Fail("the scene would make more than " + std::to_string(SceneLimits::kMaxObjects) +
              " objects");
  if (components > SceneLimits::kMaxComponents - components_)
    user.Fail("the scene would make more than " + std::to_string(SceneLimits::kMaxComponents) +
              " components");
  objects_ += objects;
  components_ += components;
}

void Loader::CommitTemplates() {
  for (auto& tree : trees_) engine_.AddTemplate(std::move(tree));
  trees_.clear();
}

void Loader::PushInclude(const SourceFile& file) {
  includes_.push_back(&file);
  ++including_[file.identity];
}

void Loader::PopInclude() {
  auto it = including_.find(includes_.back()->identity);
  // Counted, so that a file pushed twice stays marked until its last pop.
  if (--it->second == 0) including_.erase(it);
  includes_.pop_back();
}

std::string Loader::Chain(const TemplateEntry& entry) const {
  std::string chain;
  bool on = false;
  // Starts at the entry's own place in the stack: while a, b and c are being built, b gives "b ->
  // c -> b". An entry not in the stack gives its name alone.
  for (const TemplateEntry* e : building_) {
    on = on || e == &entry;
    if (on) chain += e->name + " -> ";
  }
  return chain + entry.name;
}

void Loader::Depend(const TemplateEntry& used, const std::string& file,
                    const std::string& pointer) {
  if (ChainTooLong(used)) throw SceneError(file, pointer, NestingMessage());
}

bool Loader::ChainTooLong(const TemplateEntry& used) {
  // A template still being built refers to itself or to one that contains it: no chain.
  if (building_.empty() || used.state != TemplateEntry::State::kBuilt) return false;
  TemplateEntry& user = *building_.back();
  // Using a template of chain 3 makes the innermost one being built at least 4. The value is kept,
  // so templates that use this one later count it as well.
  user.chain = std::max(user.chain, used.chain + 1);
  return user.chain > SceneLimits::kMaxTemplateNesting;
}

void Loader::Build(TemplateEntry& entry) {
  // Each template built inside another is one more level of this call on the stack; the chain
  // rule (Depend) refuses the same files whatever order their templates are built in.
  if (building_.size() >= SceneLimits::kMaxTemplateNesting)
    throw SceneError(entry.file->display, entry.pointer, NestingMessage());
  // Set before the value is read, so that any use of this template from inside its own build is
  // recognised.
  entry.state = TemplateEntry::State::kBuilding;
  building_.push_back(&entry);
  std::unique_ptr<GameObject> root;
  if (entry.value.contains("file")) {
    root = BuildFromFile(entry);
  } else {
    TreeReader unit(*this, *entry.file, entry.pointer, true);
    root = unit.BuildObject(entry.value, &entry, false, 1);
    // References are assigned before the template counts as built, so copies are made from a
    // resolved tree.
    unit.Resolve({root.get()});
  }
  // A template is built once: its value is not read again.
  Release(entry.value);
  entry.root = root.get();
  // Measured before the state changes, because MakeInstance relies on these totals for a built
  // template.
  Measure(*root, entry);
  entry.state = TemplateEntry::State::kBuilt;
  building_.pop_back();
  trees_.push_back(std::move(root));
}

std::unique_ptr<GameObject> Loader::BuildFromFile(TemplateEntry& entry) {
  SourceFile& from = *entry.file;
  const std::string pointer = entry.pointer + "/file";
  // DeclareTemplates has already checked that this is a string and not empty.
  const std::string rel = entry.value["file"].get<std::string>();
  const fs::path path = TemplateFilePath(from, pointer, rel, treeRoot_, assetsRoot_);
  if (including_.contains(FileIdentity(path)))
    throw SceneError(from.display, pointer, "template file \"" + rel + "\" includes itself");
  // With an error code, exists does not throw; a failed check is reported as a missing file.
  std::error_code ec;
  if (!fs::exists(path, ec))
    throw SceneError(from.display, pointer, "template file \"" + rel + "\" not found");
  // The name shown is relative to the including file: "../parts/arm.json" named in
  // "scenes/main.json" becomes "parts/arm.json".
  SourceFile& file =
      OpenFile(path, (fs::path(from.display).parent_path() / rel).lexically_normal().string());
  file.scope.parent = &from.scope;
  if (!file.doc.is_object())
    throw SceneError(file.display, "",
                     std::string("expected a JSON object (the template's root object), got ") +
                         file.doc.type_name());
  // Pushed before its templates are built, so one that names this file again is caught by the
  // identity check above.
  PushInclude(file);
  TreeReader unit(*this, file, "", true);
  unit.CheckFormat();
  unit.DeclareTemplates();
  BuildAll(file);
  // The file's templates count towards the chain even if its root object uses none of them.
  for (const auto& [name, declared] : file.scope.templates)
    Depend(declared, file.display, declared.pointer);
  std::unique_ptr<GameObject> root = unit.BuildObject(file.doc, &entry, true, 1);
  unit.Resolve({root.get()});
  // Only after Resolve, which can still build templates that name files.
  PopInclude();
  // Its templates are built and its scope is no other file's: nothing reads the file again.
  Release(file.doc);
  return root;
}

void TreeReader::CheckFormat() {
  const json& doc = file_.doc;
  if (!doc.contains("format")) return;  // taken as the current format
  const JsonPathStep at(*this, "format");
  const json& format = doc["format"];
  if (!format.is_number_integer()) FailType(*this, "the format number 1", format);
  if (format.get<int64_t>() != kFormat) Fail("unsupported format " + format.dump() + kFormatNote);
}

void TreeReader::DeclareTemplates() {
  json& doc = file_.doc;
  const auto found = doc.find("templates");
  if (found == doc.end()) return;
  const JsonPathStep atSection(*this, "templates");
  json& section = *found;
  if (!section.is_object()) FailType(*this, "an object of templates by name", section);
  // No increment here: erase at the end of the loop returns the next member.
  for (auto it = section.begin(); it != section.end();) {
    const JsonPathStep atTemplate(*this, it.key());
    json& value = it.value();
    if (!value.is_object()) FailType(*this, "a template object or {\"file\": path}", value);
    if (value.contains("file")) {
      for (auto key = value.begin(); key != value.end(); ++key)
        if (key.key() != "file") {
          const JsonPathStep at(*this, key.key());
          Fail("a template given by \"file\" takes no other key");
        }
      const JsonPathStep at(*this, "file");
      if (ReadString(value["file"]).empty()) Fail("empty template file path");
    }
    TemplateEntry entry;
    entry.name = it.key();
    // Moving leaves null behind, so the checks on the value have to come before this.
    entry.value = std::move(value);
    entry.file = &file_;
    // The path ends in the template's name here, as in "/templates/arm"; errors found when it is
    // built later start from this pointer.
    entry.pointer = Pointer();
    file_.scope.Add(it.key(), std::move(entry));
    // The value now lives in the scope: the document's member is freed while it is in the cache.
    it = section.erase(it);
  }
}

// Finds the entry without building it. A failure is reported at the key the caller has stepped
// into, such as "instance".
TemplateEntry& TreeReader::LookupTemplate(const json& nameValue) {
  const std::string name = ReadString(nameValue);
  TemplateEntry* entry = file_.scope.Find(name);
  if (!entry) Fail("unknown template \"" + name + "\"");
  return *entry;
}

}  // namespace rs::detail
