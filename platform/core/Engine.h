#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/EngineExtension.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/routines/Clock.h"
#include "platform/routines/Scheduler.h"

namespace rs {

/// The scene runtime: owns the running scene's objects and the templates, runs the frame loop,
/// the lifecycle hooks, timed routines and deferred destruction. Several engines can be alive at
/// once (at most kMaxEngines), each with its own world: objects, ids and every service's state.
class Engine {
 public:
  /// Takes a free world slot; throws std::length_error when kMaxEngines engines are alive.
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// Makes `engine` the current one for its lifetime; the engine enters one for every call that
  /// runs scene code (Step, creation, copies, activation, destruction), and nested scopes
  /// restore the outer engine.
  class Scope {
   public:
    explicit Scope(Engine& engine) : previous_(running_) { running_ = &engine; }
    ~Scope() { running_ = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Engine* previous_;
  };

  /// The engine whose call is in progress (its frame, a copy, a scene load: the innermost
  /// Scope); outside any, the only engine alive. Null when none is alive, or when several are
  /// and none is running.
  static Engine* Current() { return running_ ? running_ : sole_; }
  /// Current() for an engine-style static call named `call` (Physics::Raycast, Camera::Main,
  /// ...): when several engines are alive and none is running it logs one error saying so, and
  /// the caller returns its neutral result.
  static Engine* CurrentFor(const char* call);
  /// Number of engines alive.
  static int AliveCount() { return aliveCount_; }

  /// This engine's world slot: the top bits of the ids of its objects.
  uint32_t WorldSlot() const { return world_; }

  Clock& Time() { return clock_; }
  const Clock& Time() const { return clock_; }
  Scheduler& Routines() { return scheduler_; }

  /// Creates an active object in the running scene, below `parent` or as a root.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// Creates an object outside the scene; nothing of it runs until it is added.
  std::unique_ptr<GameObject> CreateDetached(std::string name);
  /// Adds a detached tree below `parent` (or as a scene root). When it lands in the running scene
  /// what is active is awakened and enabled at once, and Start follows before its first frame;
  /// below a detached parent (a tree being built, a template) nothing runs.
  GameObject& AddToScene(std::unique_ptr<GameObject> tree, Transform* parent = nullptr);
  /// Keeps a detached tree as a template: it never runs and copies of it can be made.
  GameObject& AddTemplate(std::unique_ptr<GameObject> tree);

  /// Copies an object and everything below it (named name + "(Clone)") into the scene below
  /// `parent`; references inside the copied tree point into the copy.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                          bool worldPositionStays = false);
  GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);
  /// Copies a tree without adding it to the scene; `suffix` is appended to the root's name.
  std::unique_ptr<GameObject> CloneDetached(const GameObject& original,
                                            std::string_view suffix = "(Clone)");

  /// Destroys the object (with everything below it) at the end of the frame, or after `delay`
  /// seconds of scaled time.
  void Destroy(GameObject& object, float delay = 0);
  /// Destroys one component at the end of the frame.
  void Destroy(Component& component);
  /// Destroys at once; only for use outside a walk of the scene (tests, scene changes).
  void DestroyImmediate(GameObject& object);
  /// Marks a root object to survive LoadScene's clearing.
  void DontDestroyOnLoad(GameObject& object);
  /// Destroys every root object not marked to survive, at once.
  void ClearScene();

  /// The root objects of the running scene, in order.
  std::span<const std::unique_ptr<GameObject>> Roots() const { return roots_; }
  /// The object at a path of names from a root ("A/B/C"), or null.
  GameObject* Find(std::string_view path) const;
  /// The first active object with the tag, or null.
  GameObject* FindWithTag(std::string_view tag) const;
  /// The first active component of type T in the scene, in hierarchy order.
  template <class T>
  T* FindObjectOfType() const {
    for (auto& root : roots_)
      if (T* t = root->GetComponentInChildren<T>()) return t;
    return nullptr;
  }

  /// Runs one frame that lasted `realDelta` seconds: onFrameBegin, fixed steps with their physics
  /// step and fixed waits, Update, routines, LateUpdate, drawing, end-of-frame waits, destructions,
  /// then every extension's FrameEnd.
  void Step(float realDelta);
  /// Runs the Start of every component enabled since the last flush.
  void FlushStarts();

  /// The engine's extension of type E (a platform service's per-engine state), made on first use.
  /// An extension constructible from the engine is given it.
  template <class E>
  E& Extension() {
    if (E* found = FindExtension<E>()) return *found;
    if constexpr (std::is_constructible_v<E, Engine&>)
      extensions_.emplace_back(ExtensionKey<E>(), std::make_unique<E>(*this));
    else
      extensions_.emplace_back(ExtensionKey<E>(), std::make_unique<E>());
    return static_cast<E&>(*extensions_.back().second);
  }
  /// The engine's extension of type E if it was made already, else null.
  template <class E>
  E* FindExtension() const {
    for (auto& [key, extension] : extensions_)
      if (key == ExtensionKey<E>()) return static_cast<E*>(extension.get());
    return nullptr;
  }

  /// Called once per frame as it begins, its clocks already advanced (input is read here, so
  /// that what it sets off belongs to this frame).
  std::function<void()> onFrameBegin;
  /// Called once per fixed step after the components' FixedUpdate (the physics step).
  std::function<void(float)> onPhysicsStep;
  /// Called once per frame after LateUpdate (drawing).
  std::function<void()> onDraw;
  /// True while a renderer shows this engine's frames (a window); false headless, where what
  /// only changes the picture may be skipped.
  bool IsDrawn() const { return drawn_; }
  void SetDrawn(bool drawn) { drawn_ = drawn; }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;

  enum List { kUpdateList, kFixedList, kLateList };

  struct ScratchScope;
  /// What one copy of a tree keeps while it is made: sources mapped to copies, and the pairs of
  /// components whose fields are copied once the whole tree exists.
  struct CloneScratch {
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
  };
  struct CloneScope;

  void Reparent(GameObject& object, GameObject* parent, bool worldPositionStays);
  void OnAttached(Component& component);
  // The lifecycle sequences; every hook of a component runs from one of these.
  // Awake when owed, then OnEnable (and a queued Start) when enabled and active.
  void BringUp(Component& component);
  // OnDisable when OnEnable ran last.
  void TakeDown(Component& component);
  // Its routines stopped, OnDisable and OnDestroy as owed; no hook runs on it again.
  void Retire(Component& component);
  // Start when still owed and the component is active and enabled.
  void RunStart(Component& component);
  void Activate(GameObject& root);
  void Deactivate(GameObject& root);
  void SetComponentEnabled(Component& component, bool enabled);
  void QueueStart(Component& component);
  void Register(Component& component);
  void Unregister(Component& component);
  template <class Call>
  void RunList(List list, const char* what, Call call);
  void CompactLists();
  void ProcessDestroys();
  void DestroyNow(GameObject& object);
  void RunDestroyHooks(GameObject& object);
  std::unique_ptr<GameObject> Detach(GameObject& object);
  void CloneInto(const GameObject& source, GameObject& copy, CloneMap& map,
                 std::vector<std::pair<const Component*, Component*>>& pairs);
  std::vector<ObjectId>& AcquireScratch();
  void ReleaseScratch();
  void CallHook(Component& component, uint16_t bit, void (Component::*hook)(), const char* what);

  template <class E>
  static const void* ExtensionKey() {
    static const char key = 0;
    return &key;
  }

  static inline Engine* running_ = nullptr;
  static inline Engine* sole_ = nullptr;  // the engine alive when it is the only one
  static inline int aliveCount_ = 0;
  static inline std::array<Engine*, kMaxEngines> alive_{};  // by world slot
  uint32_t world_;
  Clock clock_;
  Scheduler scheduler_;
  ObjectList roots_;
  ObjectList templates_;
  std::vector<Component*> lists_[3];
  bool listsDirty_ = false;
  bool drawn_ = false;
  std::vector<ObjectId> pendingStarts_;
  std::vector<ObjectId> startBatch_;
  std::vector<ObjectId> destroyQueue_;
  std::vector<ObjectId> componentDestroyQueue_;
  struct DelayedDestroy {
    double time;
    ObjectId object;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  // A deque: a nested activation (a copy made inside Awake) adds a level without moving the
  // lists that outer activations are walking.
  std::deque<std::vector<ObjectId>> scratch_;
  size_t scratchDepth_ = 0;
  // One per copy in progress (a component's constructor may copy a template in turn).
  std::deque<CloneScratch> cloneScratch_;
  size_t cloneDepth_ = 0;
  std::vector<std::pair<const void*, std::unique_ptr<EngineExtension>>> extensions_;
};

}  // namespace rs
