/*
 * Turns scene and template files into game objects in two phases. First the Loader opens the
 * sources and a TreeReader checks the sections, builds templates and then objects, and resolves
 * references, all on detached trees and with SceneError thrown at the first fault. Then Commit
 * hands settings, templates and roots to the engine. Whatever can refuse a file therefore belongs
 * before Commit, since nothing there is undone.
 */
#include "platform/scene/SceneLoader.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/MathFields.h"
#include "platform/routines/Clock.h"
#include "platform/scene/detail/SceneLoading.h"

namespace rs {
namespace detail {
namespace {

/// The shortest decimal text with a fixed point that reads back as `value` ("0.0001", not
/// 9.999999747378752e-05), for the limits an error names. (Not every standard library writes a
/// float with std::to_chars.)
std::string ShortestText(float value) {
  // For 0.0001 the loop tries "0", "0.0", "0.00" and "0.000" before "0.0001" reads back equal. The
  // cap at 50 digits ends the loop for NaN, which never compares equal. The buffer is large enough
  // because floats with many digits before the point are whole numbers and stop at the first try.
  char text[64];
  for (int digits = 0;; ++digits) {
    std::snprintf(text, sizeof text, "%.*f", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value || digits == 50) return text;
  }
}

}  // namespace

void TreeReader::FailAt(const std::string& pointer, const std::string& what) const {
  throw SceneError(file_.display, pointer, what);
}

std::string TreeReader::Pointer() const {
  std::string pointer = base_;
  for (auto& token : path_) pointer += "/" + token;
  return pointer;
}

SourceFile& Loader::OpenFile(const fs::path& path, std::string display) {
  // Each source is held by its own unique_ptr, so references returned earlier stay valid as more
  // files are added. The document is loaded before the push, so a file that fails to load is never
  // listed.
  auto file = std::make_unique<SourceFile>();
  file->display = std::move(display);
  file->path = path;
  file->identity = FileIdentity(path);
  file->doc = LoadDocument(path, file->display);
  files_.push_back(std::move(file));
  return *files_.back();
}

SourceFile& Loader::AddValue(json value, const SourceFile& scene, std::string display) {
  auto file = std::make_unique<SourceFile>();
  file->display = std::move(display);
  // The value has no file of its own. It borrows the scene's path, so relative template paths
  // inside it start from the same folder as those in the scene.
  file->path = scene.path;
  file->identity = scene.identity;
  file->doc = std::move(value);
  // Templates are found in the scene's scope, which outlives the load's readers.
  file->scope.parent = const_cast<Scope*>(&scene.scope);
  files_.push_back(std::move(file));
  return *files_.back();
}

SourceFile& Loader::OpenText(std::string_view text, const fs::path& path, std::string display) {
  auto file = std::make_unique<SourceFile>();
  file->display = std::move(display);
  file->path = path;
  file->identity = FileIdentity(path);
  // The content comes from `text`; `path` gives only the identity and the folder that template
  // paths start from.
  file->doc = ParseDocument(text, file->display);
  files_.push_back(std::move(file));
  return *files_.back();
}

// Keys that are absent keep the defaults already in `settings`. Values are written before their
// range is checked, so after a throw the struct may be half filled and must be dropped, as
// BuildScene does with its local result.
void TreeReader::ReadSettings(const json& value, SceneSettings& settings) {
  if (!value.is_object()) FailType(*this, "an object", value);
  for (auto it = value.begin(); it != value.end(); ++it) {
    const JsonPathStep at(*this, it.key());
    const json& v = it.value();
    if (it.key() == "fixedDeltaTime") {
      FieldTraits<float>::Read(settings.fixedDeltaTime, v, *this);
      // Written as a negation so that NaN is refused too; `<= 0` would let it through.
      if (!(settings.fixedDeltaTime > 0))
        Fail("expected a positive number of seconds, got " + v.dump());
      if (settings.fixedDeltaTime < kMinFixedDeltaTime ||
          settings.fixedDeltaTime > kMaxFixedDeltaTime)
        Fail("expected a number of seconds from " + ShortestText(kMinFixedDeltaTime) + " to " +
             ShortestText(kMaxFixedDeltaTime) + ", got " + v.dump());
    } else if (it.key() == "gravity") {
      FieldTraits<Vector3>::Read(settings.gravity, v, *this);
    } else if (it.key() == "queriesHitTriggers") {
      FieldTraits<bool>::Read(settings.queriesHitTriggers, v, *this);
    } else if (it.key() == "productName") {
      FieldTraits<std::string>::Read(settings.productName, v, *this);
    } else {
      Fail("unknown setting \"" + it.key() + "\"");
    }
  }
}

namespace {

/// Reads the scene file's sections and builds everything, detached; the engine is not touched.
SceneLoadResult BuildScene(Loader& loader, SourceFile& scene,
                           std::vector<std::unique_ptr<GameObject>>& roots,
                           const std::vector<FieldOverride>& overrides = {}) {
  if (!scene.doc.is_object())
    throw SceneError(scene.display, "",
                     std::string("expected a JSON object, got ") + scene.doc.type_name());
  TreeReader unit(loader, scene, "", false);
  for (auto it = scene.doc.begin(); it != scene.doc.end(); ++it)
    if (it.key() != "format" && it.key() != "settings" && it.key() != "templates" &&
        it.key() != "objects") {
      const JsonPathStep at(unit, it.key());
      unit.Fail("unknown key \"" + it.key() + "\"");
    }
  unit.CheckFormat();

  SceneLoadResult result;
  // Settings are only collected here. The engine sees them in Commit, once the whole scene has
  // been built.
  if (scene.doc.contains("settings")) {
    const JsonPathStep at(unit, "settings");
    unit.ReadSettings(scene.doc["settings"], result.settings);
  }

  // The order matters: the scene joins the include chain before its templates are declared, and
  // the templates are built before the objects that may copy them.
  loader.PushInclude(scene);
  unit.DeclareTemplates();
  loader.BuildAll(scene);

  // The key is required, but its array may be empty: "objects": [] loads as a scene without roots.
  if (!scene.doc.contains("objects")) unit.Fail("missing \"objects\"");
  // Plain pointers to the roots for the steps below. They stay valid when `roots` grows, because
  // only the unique_ptrs move, not the objects.
  std::vector<GameObject*> rootPointers;
  {
    const JsonPathStep at(unit, "objects");
    json& objects = scene.doc["objects"];
    if (!objects.is_array()) FailType(unit, "an array of objects", objects);
    for (size_t i = 0; i < objects.size(); ++i) {
      const JsonPathStep atObject(unit, i);
      roots.push_back(unit.BuildObject(objects[i], nullptr, false, 1));
      rootPointers.push_back(roots.back().get());
      // Comes after BuildObject has read the element. Code that needs more of an object's JSON
      // must read it before this line.
      Release(objects[i]);
    }
  }
  // Waits until every root exists, so an object can refer to one that stands later in the file.
  unit.Resolve(rootPointers);
  // After the scene's own references, so that neither overwrites what an override set.
  ApplyOverrides(loader, scene, rootPointers, overrides);
  // Both maps sort by name: each entry goes at the end, without a search.
  for (auto& [name, entry] : scene.scope.templates)
    result.templates.emplace_hint(result.templates.end(), name, entry.root);
  return result;
}

/// Applies a built scene to the engine; nothing here can fail.
void Commit(Engine& engine, Loader& loader, std::vector<std::unique_ptr<GameObject>>& roots,
            SceneLoadResult& result, SceneLoader::SettingsApplier applySettings) {
  // Settings and templates are in place before any root is switched on, so the first Awake already
  // finds both.
  if (applySettings) applySettings(engine, result.settings);
  loader.CommitTemplates();
  // Every root joins the scene switched off, then they are switched on in file order: all of
  // them are in the scene before the first Awake, as the scene was authored.
  std::vector<bool> active;
  // Remembers each root's authored state by position. With roots authored on, off, on, the list is
  // true, false, true: all three join switched off, then the first and third are switched on and
  // the second stays off.
  for (auto& root : roots) {
    active.push_back(root->ActiveSelf());
    root->SetActive(false);
  }
  // Ownership passes to the engine here; `roots` keeps only null pointers, and the handles in the
  // result take their place.
  for (auto& root : roots) result.roots.push_back(&engine.AddToScene(std::move(root)));
  // The handle is tested on each turn because the Awake of an earlier root can destroy a later
  // one.
  for (size_t i = 0; i < result.roots.size(); ++i)
    if (active[i] && result.roots[i]) result.roots[i]->SetActive(true);
}

}  // namespace
}  // namespace detail

SceneLoadResult SceneLoader::Load(Engine& engine, const std::filesystem::path& file,
                                  const std::filesystem::path& assetsRoot,
                                  SettingsApplier applySettings) {
  return Load(engine, file, assetsRoot, applySettings, {});
}

SceneLoadResult SceneLoader::Load(Engine& engine, const std::filesystem::path& file,
                                  const std::filesystem::path& assetsRoot,
                                  SettingsApplier applySettings,
                                  const std::vector<FieldOverride>& overrides) {
  // Declared first so that it is destroyed last: if building throws, the detached roots and then
  // the loader are torn down while this engine is still in scope.
  const Engine::Scope scope(engine);
  detail::Loader loader(engine, assetsRoot, detail::TemplateTreeRoot(file, assetsRoot));
  std::vector<std::unique_ptr<GameObject>> roots;
  // A fault throws out of this statement, before Commit, and the half-built roots are freed with
  // `roots`.
  SceneLoadResult result =
      detail::BuildScene(loader, loader.OpenFile(file, file.string()), roots, overrides);
  detail::Commit(engine, loader, roots, result, applySettings);
  return result;
}

SceneLoadResult SceneLoader::LoadText(Engine& engine, std::string_view text,
                                      const std::filesystem::path& file,
                                      const std::filesystem::path& assetsRoot,
                                      SettingsApplier applySettings) {
  const Engine::Scope scope(engine);
  detail::Loader loader(engine, assetsRoot, detail::TemplateTreeRoot(file, assetsRoot));
  std::vector<std::unique_ptr<GameObject>> roots;
  // The same steps as Load from here on, but without overrides.
  SceneLoadResult result =
      detail::BuildScene(loader, loader.OpenText(text, file, file.string()), roots);
  detail::Commit(engine, loader, roots, result, applySettings);
  return result;
}

std::optional<SceneError> SceneLoader::TryLoadText(Engine& engine, std::string_view text,
                                                   const std::filesystem::path& file,
                                                   const std::filesystem::path& assetsRoot,
                                                   SettingsApplier applySettings) {
  // Only SceneError becomes a return value; any other exception, such as one for lack of memory,
  // still reaches the caller. The load result is dropped, but the objects stay in the engine's
  // scene.
  try {
    LoadText(engine, text, file, assetsRoot, applySettings);
    return std::nullopt;
  } catch (const SceneError& e) {
    return e;
  }
}

std::unique_ptr<GameObject> SceneLoader::LoadTemplateFile(Engine& engine,
                                                          const std::filesystem::path& file,
                                                          const std::filesystem::path& assetsRoot) {
  const Engine::Scope scope(engine);
  detail::Loader loader(engine, assetsRoot, detail::TemplateTreeRoot(file, assetsRoot));
  detail::SourceFile& source = loader.OpenFile(file, file.string());
  if (!source.doc.is_object())
    throw SceneError(source.display, "",
                     std::string("expected a JSON object (the template's root object), got ") +
                         source.doc.type_name());
  detail::TreeReader unit(loader, source, "", true);
  unit.CheckFormat();
  loader.PushInclude(source);
  unit.DeclareTemplates();
  loader.BuildAll(source);
  // The document itself is the root object, so the same JSON object also carries "format" and
  // "templates".
  std::unique_ptr<GameObject> root = unit.BuildObject(source.doc, nullptr, true, 1);
  unit.Resolve({root.get()});
  // Runs after Resolve, the last step that can refuse the file. The returned root is not added to
  // the scene; the caller owns it.
  loader.CommitTemplates();
  return root;
}

}  // namespace rs
