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
/// static and work on the manager of the engine that the object they are given belongs to, and
/// throw std::logic_error when no manager has started there. Each engine has a pool of its own.
class ObjectManager : public Component {
 public:
  /// The live manager of the running engine, or null before one has started.
  static ObjectManager* Instance();
  /// Copies by name in the running engine's pool; empty until its manager starts.
  static std::unordered_map<std::string, InstanceSet>& objectPool();

  /// Claims its engine's pool, or switches a duplicate manager's object off.
  void Awake() override;

  /// Reserves `reserveNum` inactive copies under a new holder, unless the name is a key already.
  /// Each copy is made live (its creation and enable steps run), named, placed under the holder,
  /// listed, and only then switched off (its disable step runs).
  static void NewPrefab(GameObject& prefab, int reserveNum);
  /// An inactive object named like the template: the front of its list, or a new top-level
  /// copy (made live, then switched off) when the list is empty. The caller places and
  /// activates it.
  static GameObject& Pull(GameObject& prefab);
  /// Files the instance under its own name: appended, moved below the holder, switched off.
  static void Push(GameObject& instance);
  /// Pushes the instance after `time` seconds, from a routine on the manager.
  static void ReservePush(GameObject& instance, float time, bool useRealTime = false);
  /// Pushes every element in order, then empties the list.
  static void PushList(std::vector<Handle<GameObject>>& list);

 private:
  struct Registry;

  static Registry& Started(Engine& engine);
  static Routine PushRoutine(Handle<GameObject> instance, float time, bool useRealTime = false);
  static GameObject& MakeCopy(GameObject& prefab);
};

}  // namespace rs
