/*
 * Keeps spare copies of templates in a map from object name to a holder and a shared list, stored
 * with the engine and not in the manager. Pull takes from the front of a list and Push appends to
 * one, so an object goes back to the list it came from only while it keeps its name. A manager's
 * Awake has to run before the pool operations, which check for it through Started. Delayed returns
 * run as a coroutine on the manager and end in the same Push.
 */
#include "framework/services/ObjectManager.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rs {

/// One engine's pool: its manager and the copies by name. Lives as long as the engine.
struct ObjectManager::Registry : EngineExtension {
  Handle<ObjectManager> manager;
  std::unordered_map<std::string, InstanceSet> pool;
};

ObjectManager* ObjectManager::Instance() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  Registry* registry = engine->FindExtension<Registry>();
  return registry ? registry->manager.Get() : nullptr;
}

std::unordered_map<std::string, InstanceSet>& ObjectManager::objectPool() {
  Engine* engine = Engine::Current();
  if (!engine) throw std::logic_error("ObjectManager: no engine is running");
  return engine->Extension<Registry>().pool;
}

void ObjectManager::Awake() {
  Registry& registry = GetEngine().Extension<Registry>();
  // A handle whose manager has been destroyed tests false, so a later manager can take the place
  // over.
  if (registry.manager && registry.manager.Get() != this) {
    GetGameObject().SetActive(false);
    return;
  }
  registry.manager = this;
  // An earlier manager's holders hung below that manager, so its entries are dropped and each name
  // gets a new holder on its next use.
  registry.pool.clear();
}

ObjectManager::Registry& ObjectManager::Started(Engine& engine) {
  // The pool's holders and copies live below the manager: without one there is nowhere to
  // put them (and the map may hold an earlier manager's entries).
  Registry* registry = engine.FindExtension<Registry>();
  if (!registry || !registry->manager)
    throw std::logic_error("ObjectManager: no pool manager has started in the scene");
  return *registry;
}

GameObject& ObjectManager::MakeCopy(GameObject& prefab) {
  // A live copy at the top level: what is active in it is created and enabled now.
  GameObject& copy = prefab.GetEngine().Instantiate(prefab);
  // Push files an object by its own name, so a copy with any other name would end up in a
  // different list.
  copy.SetName(prefab.Name());
  return copy;
}

void ObjectManager::NewPrefab(GameObject& prefab, int reserveNum) {
  Registry& registry = Started(prefab.GetEngine());
  if (registry.pool.contains(prefab.Name())) return;
  ObjectManager& manager = *registry.manager;
  GameObject& holder = manager.GetEngine().CreateObject(prefab.Name(), &manager.GetTransform());
  auto list = std::make_shared<std::vector<Handle<GameObject>>>();
  for (int i = 0; i < reserveNum; ++i) {
    GameObject& copy = MakeCopy(prefab);
    copy.GetTransform().SetParent(&holder.GetTransform());
    list->push_back(copy);
    copy.SetActive(false);
  }
  registry.pool.emplace(prefab.Name(), InstanceSet(holder.GetTransform(), std::move(list)));
}

GameObject& ObjectManager::Pull(GameObject& prefab) {
  Registry& registry = Started(prefab.GetEngine());
  // The first Pull of a name therefore hands out one of two reserved copies and leaves the other
  // ready.
  if (!registry.pool.contains(prefab.Name())) NewPrefab(prefab, 2);
  auto& list = *registry.pool.at(prefab.Name()).Instaces;
  // Entries destroyed by their users are skipped rather than handed out.
  while (!list.empty() && !list.front()) list.erase(list.begin());
  GameObject* object = nullptr;
  if (list.empty()) {
    object = &MakeCopy(prefab);
  } else {
    object = list.front().Get();
    list.erase(list.begin());
  }
  object->SetActive(false);
  return *object;
}

void ObjectManager::Push(GameObject& instance) {
  Registry& registry = Started(instance.GetEngine());
  // With 0 reserved, NewPrefab makes just the holder and an empty list, and the instance itself
  // becomes the first entry.
  if (!registry.pool.contains(instance.Name())) NewPrefab(instance, 0);
  InstanceSet& set = registry.pool.at(instance.Name());
  set.Instaces->push_back(instance);
  instance.GetTransform().SetParent(set.Parent.Get());
  instance.SetActive(false);
}

void ObjectManager::ReservePush(GameObject& instance, float time, bool useRealTime) {
  Started(instance.GetEngine()).manager->StartCoroutine(PushRoutine(instance, time, useRealTime));
}

// The routine holds a handle because the object may be destroyed during the wait, when a reference
// would dangle.
Routine ObjectManager::PushRoutine(Handle<GameObject> instance, float time, bool useRealTime) {
  if (useRealTime)
    co_yield WaitForSecondsRealtime(time);
  else
    co_yield WaitForSeconds(time);
  if (GameObject* object = instance.Get())
    Push(*object);
  else
    Log::Warning("A pooled object was destroyed before its delayed return");
}

void ObjectManager::PushList(std::vector<Handle<GameObject>>& list) {
  for (auto& handle : list)
    if (GameObject* object = handle.Get()) Push(*object);
  list.clear();
}

}  // namespace rs
