#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/routines/Routine.h"

namespace rs {

/// The pooled copies of one template: the holder they hang under and the ready ones, handed out
/// from the front. Copied by value; the list is shared.
struct InstanceSet {
  InstanceSet() = default;
  InstanceSet(Handle<Transform> parent, std::shared_ptr<std::vector<Handle<GameObject>>> instances)
      : Parent(parent), Instaces(std::move(instances)) {}
  Handle<Transform> Parent;
  std::shared_ptr<std::vector<Handle<GameObject>>> Instaces;
};

/// The object pool: inactive copies of templates kept for reuse, filed by object name. Every
/// copy it makes is named exactly like its template. One manager per scene; all operations are
/// static and work on it, and throw std::logic_error when no manager has started.
class ObjectManager : public Component {
 public:
  /// The live manager, or null before one has started.
  static ObjectManager* Instance() { return instance_.Get(); }
  /// Copies by name; created empty when the first manager starts.
  static std::unordered_map<std::string, InstanceSet> objectPool;

  /// Claims the pool, or switches a duplicate manager's object off.
  void Awake() override;

  /// Reserves `reserveNum` inactive copies under a new holder, unless the name is a key already.
  static void NewPrefab(GameObject& prefab, int reserveNum);
  /// An inactive object named like the template: the front of its list, or a new top-level
  /// copy when the list is empty. The caller places and activates it.
  static GameObject& Pull(GameObject& prefab);
  /// Files the instance under its own name: appended, moved below the holder, switched off.
  static void Push(GameObject& instance);
  /// Pushes the instance after `time` seconds, from a routine on the manager.
  static void ReservePush(GameObject& instance, float time, bool useRealTime = false);
  /// Pushes every element in order, then empties the list.
  static void PushList(std::vector<Handle<GameObject>>& list);

 private:
  static ObjectManager& Manager();
  static Routine PushRoutine(Handle<GameObject> instance, float time, bool useRealTime = false);
  static GameObject& MakeCopy(GameObject& prefab, Transform* parent);

  static Handle<ObjectManager> instance_;
};

}  // namespace rs
