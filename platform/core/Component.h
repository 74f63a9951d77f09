#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/routines/RoutineHost.h"

namespace rs {

class GameObject;
class Transform;
class Engine;
class Clock;
class Routine;
struct ComponentType;

/// Which per-frame steps a component type defines; only those are called every frame.
enum HookMask : uint8_t {
  kHookUpdate = 1,
  kHookFixedUpdate = 2,
  kHookLateUpdate = 4,
};

/// A behaviour attached to a game object. The engine calls the hooks below; a subclass overrides
/// the ones it needs (they are public so the engine can tell at compile time which steps exist)
/// and never has to call the base's hook for the engine's sake.
class Component : public Object, public RoutineHost {
 public:
  Component() = default;
  ~Component() override;

  /// Called once when the object first becomes active in the hierarchy, even if disabled.
  virtual void Awake() {}
  /// Called after Awake and on every later activation or enabling.
  virtual void OnEnable() {}
  /// Called once before the first Update, after every Awake of the same load or copy.
  virtual void Start() {}
  /// Called every frame while active and enabled.
  virtual void Update() {}
  /// Called every fixed step while active and enabled, before the physics step.
  virtual void FixedUpdate() {}
  /// Called every frame after the routines of the frame have run.
  virtual void LateUpdate() {}
  /// Called when the component stops being active and enabled.
  virtual void OnDisable() {}
  /// Called once before the component is destroyed, if it was ever awakened.
  virtual void OnDestroy() {}

  GameObject& GetGameObject() const { return *gameObject_; }
  Transform& GetTransform() const { return *transform_; }
  Engine& GetEngine() const;
  /// The engine's clocks.
  Clock& Time() const;
  /// The owning object's name.
  const std::string& Name() const;

  /// The component's own switch; disabling runs OnDisable but leaves its routines running.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// True when enabled and the object is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  /// Starts a routine hosted by this component; its first step runs before this returns. Refused
  /// (with a warning, returning an empty handle) when the object is inactive.
  RoutineHandle StartCoroutine(Routine routine);
  /// Stops a routine started on this component; a handle of a routine that ended is ignored.
  void StopCoroutine(RoutineHandle handle);
  /// Stops every routine hosted by this component.
  void StopAllCoroutines();

  /// The registered type of this component (name, fields), set when it was added.
  const ComponentType* Type() const { return type_; }

 private:
  /// Logs a routine's exception with the path of the object hosting it.
  static void LogRoutineError(RoutineHost& host, const std::exception_ptr& error);

  friend class GameObject;
  friend class Engine;

  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // the object's transform, cached for hot paths
  const ComponentType* type_ = nullptr;
  uint32_t listIndex_[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
  uint8_t hooks_ = 0;
  bool enabled_ = true;
  bool awakened_ = false;
  bool enabledState_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
};

/// The per-frame steps a component type overrides, found at compile time.
template <class T>
constexpr uint8_t HooksOf() {
  uint8_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    mask |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    mask |= kHookLateUpdate;
  return mask;
}

}  // namespace rs
