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

/// Which steps a component type defines: only those per-frame steps are called every frame,
/// and lifecycle hooks it leaves as the base's empty ones are not called at all.
enum HookMask : uint16_t {
  kHookUpdate = 1,
  kHookFixedUpdate = 2,
  kHookLateUpdate = 4,
  kHookAwake = 8,
  kHookOnEnable = 16,
  kHookStart = 32,
  kHookOnDisable = 64,
  kHookOnDestroy = 128,
};
/// The lifecycle hooks, all called for a component whose type's hooks were not looked at.
inline constexpr uint16_t kLifecycleHooks =
    kHookAwake | kHookOnEnable | kHookStart | kHookOnDisable | kHookOnDestroy;

/// Where a component stands in its life. The engine moves it only along these transitions, each
/// made just before the hook it names runs (Destroyed just after OnDestroy):
///   Created -> Awakened (Awake); Awakened -> Enabled (OnEnable); Enabled -> Started (Start);
///   Enabled -> Awakened and Started -> Disabled (OnDisable); Disabled -> Started (OnEnable);
///   any phase -> Destroyed (OnDestroy when it was awakened, no hook otherwise).
enum class LifecyclePhase : uint8_t {
  Created,    ///< no hook has run
  Awakened,   ///< Awake ran; not enabled now and Start has not run
  Enabled,    ///< OnEnable ran; Start is owed before its first frame
  Started,    ///< Start ran and it is enabled: its per-frame steps run
  Disabled,   ///< OnDisable ran after Start; enabling again runs OnEnable only
  Destroyed,  ///< gone from the scene; no hook runs again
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
  /// Where this component stands in its life.
  LifecyclePhase Phase() const { return phase_; }

 private:
  /// Reports a routine's exception with the path of the object hosting it (ReportStepFailure).
  static void LogRoutineError(RoutineHost& host, const std::exception_ptr& error);

  friend class GameObject;
  friend class Engine;

  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // the object's transform, cached for hot paths
  const ComponentType* type_ = nullptr;
  uint32_t listIndex_[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
  uint16_t hooks_ = kLifecycleHooks;
  bool enabled_ = true;
  LifecyclePhase phase_ = LifecyclePhase::Created;
  bool startQueued_ = false;  // its id waits in the engine's list of starts

  /// Moves to `next`, which must be one of the transitions LifecyclePhase lists.
  void EnterPhase(LifecyclePhase next);
  /// Awake ran and it is not destroyed: OnDestroy is owed.
  bool Awakened() const {
    return phase_ != LifecyclePhase::Created && phase_ != LifecyclePhase::Destroyed;
  }
  /// OnEnable ran and OnDisable has not since.
  bool InEnabledPhase() const {
    return phase_ == LifecyclePhase::Enabled || phase_ == LifecyclePhase::Started;
  }
  bool HasStarted() const {
    return phase_ == LifecyclePhase::Started || phase_ == LifecyclePhase::Disabled;
  }
};

// Sets `bit` unless T plainly leaves `hook` as Component's own; a hook T keeps out of reach
// (protected or private) cannot be looked at and counts as its own.
#define RS_HOOK_BIT(T, hook, bit)                                                          \
  if constexpr (requires { &T::hook; }) {                                                  \
    if constexpr (!std::is_same_v<decltype(&T::hook), void (Component::*)()>) mask |= bit; \
  } else {                                                                                 \
    mask |= bit;                                                                           \
  }

/// The steps a component type overrides, found at compile time.
template <class T>
constexpr uint16_t HooksOf() {
  uint16_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    mask |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    mask |= kHookLateUpdate;
  RS_HOOK_BIT(T, Awake, kHookAwake)
  RS_HOOK_BIT(T, OnEnable, kHookOnEnable)
  RS_HOOK_BIT(T, Start, kHookStart)
  RS_HOOK_BIT(T, OnDisable, kHookOnDisable)
  RS_HOOK_BIT(T, OnDestroy, kHookOnDestroy)
  return mask;
}

#undef RS_HOOK_BIT

}  // namespace rs
