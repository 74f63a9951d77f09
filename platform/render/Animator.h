#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathFields.h"
#include "platform/render/AnimationClip.h"

namespace rs {

/// A state of an animator: a name and the clip it plays.
struct AnimatorState {
  /// The name transitions and Play use.
  std::string name;
  /// Whether the clip starts over at its end; otherwise it holds its last values.
  bool loop = false;
  /// What the state plays.
  AnimationClip clip;

  /// Record fields: name, loop, clip.
  static void Reflect(FieldList<AnimatorState>& f);
};

/// A way from one state to another. It is taken when every condition it names holds: its
/// trigger is set (the trigger is then consumed), its bool has `value`, and the state has
/// played `exitTime` of its clip (1 = the whole clip). One with no condition is never taken.
struct AnimatorTransition {
  /// The state it leaves, or "Any" for every state (checked before the current state's own).
  std::string from = "Any";
  /// The state it enters.
  std::string to;
  /// The trigger it needs and consumes; empty for none.
  std::string trigger;
  /// The bool it tests (authored as "bool"); empty for none.
  std::string boolName;
  /// The value the bool must have.
  bool value = true;
  /// Fraction of the source clip played; negative for no exit time.
  float exitTime = -1;

  /// Record fields: from, to, trigger, bool, value, exitTime.
  static void Reflect(FieldList<AnimatorTransition>& f);
};

/// A unit's animation controller: named trigger and bool parameters, created on first use, and
/// states with short keyframed clips that drive the local position, rotation, scale and active
/// flag of the object and the objects below it. Each frame (Update) it advances the state's
/// clip, takes at most one transition and applies the clip. Enabling it starts the default
/// state afresh with every parameter cleared.
class Animator : public Component {
 public:
  /// Sets a trigger; it stays set until a transition consumes it or it is reset.
  void SetTrigger(std::string_view name);
  /// Clears a trigger that no transition has consumed yet.
  void ResetTrigger(std::string_view name);
  /// Sets a bool; transitions test it every frame.
  void SetBool(std::string_view name, bool value);
  /// The bool's value; false for a parameter never set.
  bool GetBool(std::string_view name) const;
  /// True while the trigger is set and not yet consumed.
  bool IsTriggerSet(std::string_view name) const;

  /// The name of the state playing; empty without states.
  const std::string& CurrentStateName() const;
  /// Seconds the current state has played.
  float StateTime() const { return stateTime_; }
  /// Switches to the named state at its start; an unknown name is ignored with a warning.
  void Play(std::string_view stateName);

  /// Authored states, transitions and default state (for tools and tests that build them).
  std::vector<AnimatorState>& States() {
    lookupsValid_ = false;
    return states;
  }
  std::vector<AnimatorTransition>& Transitions() {
    lookupsValid_ = false;
    return transitions;
  }
  void SetDefaultState(std::string name) { defaultState = std::move(name); }

  /// Checks the authored states and transitions, warning about names that lead nowhere.
  void Awake() override;
  /// Clears the parameters and enters the default state (the first state when none is named).
  void OnEnable() override;
  /// Advances the clip, takes a transition whose conditions hold and applies the clip.
  void Update() override;

  /// Editor fields: defaultState, states, transitions.
  static void Reflect(FieldList<Animator>& f);

 private:
  struct Parameter {
    std::string name;
    bool isTrigger;
    bool value;
  };
  Parameter& Find(std::string_view name, bool isTrigger);
  const Parameter* Find(std::string_view name) const;
  void TraceSet(std::string_view name, bool value) const;

  int StateIndex(std::string_view name) const;
  void Enter(int state);
  bool Holds(const AnimatorTransition& transition, bool anyTriggerSet) const;
  bool TakeTransition();
  void Apply(float time, bool entering);

  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  // What the per-frame step would otherwise find by name, made again after the states or
  // transitions may have changed.
  struct TransitionLookup {
    bool fromAny;
    int from;  // the first state named as `from`, or -1
  };
  struct StateLookup {
    int nameId;        // the first state of the same name
    bool visualOnly;   // every track is visual or has no keys
    bool untriggered;  // a transition that needs no trigger may leave it
  };
  bool LookupsCurrent() const {
    return lookupsValid_ && transitionLookups_.size() == transitions.size() &&
           stateLookups_.size() == states.size();
  }
  void RefreshLookups();
  std::vector<TransitionLookup> transitionLookups_;
  std::vector<StateLookup> stateLookups_;
  bool lookupsValid_ = false;

  std::vector<Parameter> parameters_;
  int current_ = -1;
  float stateTime_ = 0;
  bool holding_ = false;  // a clip that does not loop has been applied at its end
};

}  // namespace rs
