#include "framework/services/ObjectManager.h"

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

GameObject& ObjectManager::MakeCopy(GameObject& prefab, Transform* parent) {
  Engine& engine = Instance()->GetEngine();
  auto copy = engine.CloneDetached(prefab, "");
  // Made inactive, so nothing of it runs until a user switches it on.
  copy->SetActive(false);
  return engine.AddToScene(std::move(copy), parent);
}

void ObjectManager::NewPrefab(GameObject& prefab, int reserveNum) {
  if (objectPool.contains(prefab.Name())) return;
  ObjectManager& manager = *Instance();
  GameObject& holder = manager.GetEngine().CreateObject(prefab.Name(), &manager.GetTransform());
  auto list = std::make_shared<std::vector<Handle<GameObject>>>();
  for (int i = 0; i < reserveNum; ++i) list->push_back(MakeCopy(prefab, &holder.GetTransform()));
  objectPool.emplace(prefab.Name(), InstanceSet(holder.GetTransform(), std::move(list)));
}

GameObject& ObjectManager::Pull(GameObject& prefab) {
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
  if (!objectPool.contains(instance.Name())) NewPrefab(instance, 0);
  InstanceSet& set = objectPool.at(instance.Name());
  set.Instaces->push_back(instance);
  instance.GetTransform().SetParent(set.Parent.Get());
  instance.SetActive(false);
}

void ObjectManager::ReservePush(GameObject& instance, float time, bool useRealTime) {
  Instance()->StartCoroutine(PushRoutine(instance, time, useRealTime));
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
