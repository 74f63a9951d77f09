#include "framework/services/ObjectManager.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rs {

std::unordered_map<std::string, InstanceSet> ObjectManager::objectPool;
Handle<ObjectManager> ObjectManager::instance_;

void ObjectManager::Awake() {
  if (instance_ && instance_.Get() != this) {
    GetGameObject().SetActive(false);
    return;
  }
  instance_ = this;
  objectPool.clear();
}

ObjectManager& ObjectManager::Manager() {
  // The pool's holders and copies live below the manager: without one there is nowhere to
  // put them (and the map may hold another scene's entries).
  ObjectManager* manager = Instance();
  if (!manager) throw std::logic_error("ObjectManager: no pool manager has started in the scene");
  return *manager;
}

GameObject& ObjectManager::MakeCopy(GameObject& prefab, Transform* parent) {
  Engine& engine = Manager().GetEngine();
  auto copy = engine.CloneDetached(prefab, "");
  // Made inactive, so nothing of it runs until a user switches it on.
  copy->SetActive(false);
  return engine.AddToScene(std::move(copy), parent);
}

void ObjectManager::NewPrefab(GameObject& prefab, int reserveNum) {
  ObjectManager& manager = Manager();
  if (objectPool.contains(prefab.Name())) return;
  GameObject& holder = manager.GetEngine().CreateObject(prefab.Name(), &manager.GetTransform());
  auto list = std::make_shared<std::vector<Handle<GameObject>>>();
  for (int i = 0; i < reserveNum; ++i) list->push_back(MakeCopy(prefab, &holder.GetTransform()));
  objectPool.emplace(prefab.Name(), InstanceSet(holder.GetTransform(), std::move(list)));
}

GameObject& ObjectManager::Pull(GameObject& prefab) {
  Manager();
  if (!objectPool.contains(prefab.Name())) NewPrefab(prefab, 2);
  auto& list = *objectPool.at(prefab.Name()).Instaces;
  // Entries destroyed by their users are skipped rather than handed out.
  while (!list.empty() && !list.front()) list.erase(list.begin());
  if (list.empty()) return MakeCopy(prefab, nullptr);
  GameObject& object = *list.front();
  list.erase(list.begin());
  object.SetActive(false);
  return object;
}

void ObjectManager::Push(GameObject& instance) {
  Manager();
  if (!objectPool.contains(instance.Name())) NewPrefab(instance, 0);
  InstanceSet& set = objectPool.at(instance.Name());
  set.Instaces->push_back(instance);
  instance.GetTransform().SetParent(set.Parent.Get());
  instance.SetActive(false);
}

void ObjectManager::ReservePush(GameObject& instance, float time, bool useRealTime) {
  Manager().StartCoroutine(PushRoutine(instance, time, useRealTime));
}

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
