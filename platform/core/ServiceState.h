#pragma once

#include "platform/core/Engine.h"
#include "platform/core/EngineExtension.h"

namespace rs {

/// The per-engine state of a platform service reached through engine-style static calls
/// (Screen::Width(), InputState::PointerDown(), ...). Each engine has its own State, which
/// starts as a copy of the process's state without an engine: what a backend or the runner set
/// before the engine was made. That state is what the static calls act on while no engine is
/// alive (tests of a service alone, start-up).
template <class State>
class ServiceState {
 public:
  ServiceState() = delete;

  /// The state a static call named `call` acts on: the current engine's (Engine::Current), or
  /// the process's while no engine is alive. Null when several engines are alive and none is
  /// running (Engine::CurrentFor has logged why); the call then does nothing or returns its
  /// neutral result.
  static State* For(const char* call) {
    if (Engine* engine = Engine::CurrentFor(call)) return &Of(*engine);
    if (Engine::AliveCount() > 0) return nullptr;
    return &WithoutEngine();
  }
  /// Applies `set` to the state a setting named `call` writes (For) and, while no other engine
  /// is alive, to the process's too: an engine made later starts from it, as a device's answers
  /// outlast the engine that was running when they were set (a tool or test that replaces its
  /// engine keeps them). With several engines alive the setting stays in the running one's.
  template <class Set>
  static void Assign(const char* call, Set set) {
    State* state = For(call);
    if (!state) return;
    set(*state);
    if (Engine::AliveCount() == 1) set(WithoutEngine());
  }
  /// For without the error: for state a call can do without (a cache it may fill afresh).
  static State* Find() {
    if (Engine* engine = Engine::Current()) return &Of(*engine);
    if (Engine::AliveCount() > 0) return nullptr;
    return &WithoutEngine();
  }
  /// The state `call` reads, or `neutral` when For finds none.
  static const State& Read(const char* call, const State& neutral) {
    const State* state = For(call);
    return state ? *state : neutral;
  }
  /// One engine's state.
  static State& Of(Engine& engine) { return engine.Extension<PerEngine>().state; }

 private:
  struct PerEngine : EngineExtension {
    State state = WithoutEngine();
  };

  static State& WithoutEngine() {
    static State state;
    return state;
  }
};

}  // namespace rs
