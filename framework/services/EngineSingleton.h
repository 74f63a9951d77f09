#pragma once

#include "platform/core/Engine.h"
#include "platform/core/EngineExtension.h"
#include "platform/core/GameObject.h"

namespace rs {

/// The live instance of a framework singleton, kept per engine so that every engine (a test's,
/// a tool's) has its own.
template <class T>
class EngineSingleton {
 public:
  /// The running engine's live T, or null (no engine, none claimed, or it was destroyed).
  static T* Get() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    const Slot* slot = engine->FindExtension<Slot>();
    return slot ? slot->instance.Get() : nullptr;
  }
  /// Makes `self` its engine's live T, unless another live T holds the place: then `self`
  /// switches its own object off and false is returned.
  static bool Claim(T& self) {
    Slot& slot = self.GetEngine().template Extension<Slot>();
    if (slot.instance && slot.instance.Get() != &self) {
      self.GetGameObject().SetActive(false);
      return false;
    }
    slot.instance = &self;
    return true;
  }

 private:
  struct Slot : EngineExtension {
    Handle<T> instance;
  };
};

}  // namespace rs
