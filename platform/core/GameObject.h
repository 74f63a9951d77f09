#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathFields.h"
#include "platform/core/Reflection.h"
#include "platform/core/SlotPool.h"

namespace rs {

class Engine;
class Transform;
class GameObject;

/// The component and child lists every object carries, and the engine's lists of roots and
/// templates: their buffers come from SlotPool, so a copy grows them without the heap.
using ComponentList =
    std::vector<std::unique_ptr<Component>, SlotAllocator<std::unique_ptr<Component>>>;
using ObjectList =
    std::vector<std::unique_ptr<GameObject>, SlotAllocator<std::unique_ptr<GameObject>>>;

/// A node of the scene tree: a name, tag, layer, active flag, a transform and components.
class GameObject final : public Object {
 public:
  /// Creates a detached object (not in any scene); use Engine::CreateObject for a live one.
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// 0-31; layer 2 is ignored by raycasts.
  int Layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    layerChanges_.fetch_add(1, std::memory_order_relaxed);
  }
  /// Counts the layer changes of every object so far, so that a list of objects by layer can
  /// tell when it needs sorting again.
  static uint64_t LayerChanges() { return layerChanges_.load(std::memory_order_relaxed); }

  /// The object's own active flag.
  bool ActiveSelf() const { return activeSelf_; }
  /// True when this object and all its ancestors are active and it is part of the running scene.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Switches the object on or off; runs the hooks of everything below at once.
  void SetActive(bool active);

  Transform& GetTransform() const { return *transform_; }
  Engine& GetEngine() const { return *engine_; }
  /// Part of the running scene (not a template or a detached copy in the making).
  bool InScene() const { return inScene_; }

  /// Adds a default-constructed component; in a live active object it is awakened at once.
  template <class T>
  T& AddComponent() {
    const EngineCall call(*engine_);
    auto component = std::make_unique<T>();
    T& ref = *component;
    Attach(std::move(component), &TypeOf<T>(), HooksOf<T>());
    return ref;
  }
  /// Adds a component of a registered type.
  Component& AddComponent(const ComponentType& type) { return *type.add(*this); }

  /// The first component of type T (or derived), or null.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  /// Appends every component of type T on this object to `out`.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  /// The first T on this object or below it, in hierarchy order; active objects only unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && inScene_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_) {
      if (!includeInactive && !child->activeSelf_) continue;
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  /// Appends every T on this object and below it, in hierarchy order (parent before children).
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeSelf_) return;
    GetComponents(out);
    for (auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
  }
  /// The first T on this object or its ancestors, nearest first.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  std::span<const std::unique_ptr<Component>> Components() const { return components_; }
  GameObject* Parent() const { return parent_; }
  std::span<const std::unique_ptr<GameObject>> Children() const { return children_; }
  /// The direct child with this name, or null.
  GameObject* FindChild(std::string_view name) const;
  /// The object at a slash-separated path of names below this one ("A/B"), or null.
  GameObject* FindPath(std::string_view path) const;
  /// Names from the root down, joined by '/'.
  std::string Path() const;

  /// Replaces the transform by a subclass (a rectangular element), keeping the local pose.
  template <class T>
  T& UseTransform() {
    auto replacement = std::make_unique<T>();
    T& ref = *replacement;
    ReplaceTransform(std::move(replacement), &TypeOf<T>());
    return ref;
  }
  /// The same for a transform subclass known only by its registered type (the scene loader's
  /// "rect"); throws std::invalid_argument when `type` makes no transform.
  Transform& UseTransform(const ComponentType& type);

 private:
  friend class Engine;
  friend class Transform;

  /// Makes the object's engine the current one while a component is made and awakened: its
  /// constructor and hooks may use the engine-style static calls.
  class EngineCall {
   public:
    explicit EngineCall(Engine& engine);
    ~EngineCall();
    EngineCall(const EngineCall&) = delete;
    EngineCall& operator=(const EngineCall&) = delete;

   private:
    Engine* previous_;
  };

  void Attach(std::unique_ptr<Component> component, const ComponentType* type, uint16_t hooks);
  /// Sets `out` to `head` + `tail`, reusing the heap buffer of a destroyed object's name or tag
  /// when `out` is too small, so copies of long-named templates need no new buffer.
  static void AssignText(std::string& out, std::string_view head, std::string_view tail = {});
  /// Keeps the heap buffer of `text` (a name or tag going away) for AssignText.
  static void KeepBuffer(std::string& text) noexcept;
  void ReplaceTransform(std::unique_ptr<Transform> transform, const ComponentType* type);

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  static inline std::atomic<uint64_t> layerChanges_{0};
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool inScene_ = false;
  bool destroyQueued_ = false;
  bool persistent_ = false;  // survives scene changes
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  ComponentList components_;  // [0] is the transform
  ObjectList children_;
};

}  // namespace rs

namespace rs {

template <class T>
bool FieldTraits<Handle<T>>::AssignReference(Handle<T>& out, GameObject* object,
                                             const std::string& typeName) {
  if constexpr (std::is_same_v<T, GameObject>) {
    out = object;
    return true;
  } else {
    T* found = nullptr;
    if (typeName.empty()) {
      found = object->GetComponent<T>();
    } else {
      for (auto& c : object->Components())
        if (c->Type() && c->Type()->name == typeName) {
          found = dynamic_cast<T*>(c.get());
          if (found) break;
        }
    }
    out = found;
    return found != nullptr;
  }
}

}  // namespace rs
