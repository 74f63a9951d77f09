/*
 * Runs a small state machine that plays keyframed clips on an object and those below it. Setters
 * only record parameters; Update later advances the state's time, tests transitions against those
 * parameters, and either enters a new state or samples the current clip into the target
 * transforms. Enter is the single way into a state and applies its first frame at once. Name
 * lookups used every frame are cached by index, so they must be rebuilt before transitions are
 * tested whenever states or transitions change.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/routines/Clock.h"

namespace rs {

namespace {

// CurrentStateName returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;

bool IsAny(const std::string& from) { return std::string_view(from) == "Any"; }

}  // namespace

void AnimatorState::Reflect(FieldList<AnimatorState>& f) {
  f.Field("name", &AnimatorState::name);
  f.Field("loop", &AnimatorState::loop);
  f.Field("clip", &AnimatorState::clip);
}

void AnimatorTransition::Reflect(FieldList<AnimatorTransition>& f) {
  f.Field("from", &AnimatorTransition::from);
  f.Field("to", &AnimatorTransition::to);
  f.Field("trigger", &AnimatorTransition::trigger);
  // The record's key differs from the member's name because `bool` is a C++ keyword.
  f.Field("bool", &AnimatorTransition::boolName);
  f.Field("value", &AnimatorTransition::value);
  f.Field("exitTime", &AnimatorTransition::exitTime);
}

void Animator::Reflect(FieldList<Animator>& f) {
  f.Field("defaultState", &Animator::defaultState);
  f.Field("states", &Animator::states);
  f.Field("transitions", &Animator::transitions);
}

// Creates the parameter on first use, and that first use fixes whether it is a trigger;
// `isTrigger` is ignored for a name already present. The reference lasts only until another
// parameter is added, as the vector may move.
Animator::Parameter& Animator::Find(std::string_view name, bool isTrigger) {
  for (auto& p : parameters_)
    if (p.name == name) return p;
  parameters_.push_back({std::string(name), isTrigger, false});
  return parameters_.back();
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
  for (auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::TraceSet(std::string_view name, bool value) const {
  if (Trace::Enabled())
    Trace::Emit("anim", {{"object", GetGameObject().Name()}, {"param", name}, {"value", value}});
}

void Animator::SetTrigger(std::string_view name) {
  Find(name, true).value = true;
  TraceSet(name, true);
}

void Animator::ResetTrigger(std::string_view name) { Find(name, true).value = false; }

void Animator::SetBool(std::string_view name, bool value) {
  Find(name, false).value = value;
  TraceSet(name, value);
}

// A name created as a trigger reads as false here, just like an unknown one.
bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = Find(name);
  return p && !p->isTrigger && p->value;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const Parameter* p = Find(name);
  return p && p->isTrigger && p->value;
}

const std::string& Animator::CurrentStateName() const {
  return current_ >= 0 ? states[current_].name : kNoState;
}

// The first match wins when names repeat; -1 means no such state.
int Animator::StateIndex(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Only warns. At run time a transition with an unknown target is passed over, and an unknown
// default state falls back to the first state.
void Animator::Awake() {
  const std::string where = "Animator on " + GetGameObject().Path();
  if (!defaultState.empty() && StateIndex(defaultState) < 0)
    Log::Warning(where + ": no state \"" + defaultState + "\" for the default state");
  for (const AnimatorTransition& t : transitions) {
    if (StateIndex(t.to) < 0)
      Log::Warning(where + ": a transition leads to no state \"" + t.to + "\"");
    if (!IsAny(t.from) && StateIndex(t.from) < 0)
      Log::Warning(where + ": a transition leaves from no state \"" + t.from + "\"");
  }
}

// Entries match `transitions` and `states` index for index. An unknown `from` is stored as -1,
// which never equals a state's `nameId`, so such a transition is not taken.
void Animator::RefreshLookups() {
  transitionLookups_.clear();
  for (const AnimatorTransition& t : transitions)
    transitionLookups_.push_back({IsAny(t.from), StateIndex(t.from)});
  stateLookups_.clear();
  for (const AnimatorState& state : states) {
    StateLookup lookup;
    lookup.nameId = StateIndex(state.name);
    lookup.visualOnly =
        std::all_of(state.clip.tracks.begin(), state.clip.tracks.end(),
                    [](const AnimationTrack& t) { return t.visual || t.keys.empty(); });
    // True when a bool or an exit time alone could let a transition leave this state.
    // TakeTransition then has to test transitions even while no trigger is set.
    lookup.untriggered = false;
    for (size_t i = 0; i < transitions.size(); ++i) {
      const AnimatorTransition& t = transitions[i];
      const bool leaves =
          transitionLookups_[i].fromAny || transitionLookups_[i].from == lookup.nameId;
      if (leaves && t.trigger.empty() && (!t.boolName.empty() || t.exitTime >= 0))
        lookup.untriggered = true;
    }
    stateLookups_.push_back(lookup);
  }
  lookupsValid_ = true;
}

void Animator::OnEnable() {
  // States or transitions may have been edited through a reference kept from States() or
  // Transitions(), so the cache is not relied on across an enable.
  lookupsValid_ = false;
  for (Parameter& p : parameters_) p.value = false;
  // Sample does a binary search and needs sorted keys. The stable sort keeps keys with equal times
  // in their authored order.
  for (AnimatorState& state : states)
    for (AnimationTrack& track : state.clip.tracks)
      if (!std::is_sorted(
              track.keys.begin(), track.keys.end(),
              [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; }))
        std::stable_sort(
            track.keys.begin(), track.keys.end(),
            [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
  int start = defaultState.empty() ? (states.empty() ? -1 : 0) : StateIndex(defaultState);
  if (start < 0 && !states.empty()) start = 0;
  // Without states this stays at -1, and Update does nothing.
  current_ = -1;
  if (start >= 0) Enter(start);
}

void Animator::Play(std::string_view stateName) {
  const int index = StateIndex(stateName);
  if (index < 0) {
    Log::Warning("Animator on " + GetGameObject().Path() + ": no state \"" +
                 std::string(stateName) + "\" to play");
    return;
  }
  Enter(index);
}

// Also restarts a state that is already playing. The fields are set before Apply, because
// SetActive can run hooks that look at this animator.
void Animator::Enter(int state) {
  current_ = state;
  stateTime_ = 0;
  holding_ = false;
  // Forgetting the last flag makes the first Apply set it even if it equals the one applied in an
  // earlier run.
  for (AnimationTrack& track : states[state].clip.tracks) track.appliedActive = -1;
  Apply(0, true);
}

// Every condition named must hold, and a transition that names none is refused.
bool Animator::Holds(const AnimatorTransition& t, bool anyTriggerSet) const {
  const bool hasCondition = !t.trigger.empty() || !t.boolName.empty() || t.exitTime >= 0;
  if (!hasCondition) return false;
  if (!t.trigger.empty() && (!anyTriggerSet || !IsTriggerSet(t.trigger))) return false;
  if (!t.boolName.empty() && GetBool(t.boolName) != t.value) return false;
  if (t.exitTime >= 0) {
    const float length = states[current_].clip.length;
    // Time is not wrapped for loops, so this can exceed 1: with a 2 second clip, an exit time of
    // 0.75 holds from 1.5 seconds and one of 2 after two full loops. A clip without length counts
    // as played once.
    const float played = length > 0 ? stateTime_ / length : 1.0f;
    if (played < t.exitTime) return false;
  }
  return true;
}

bool Animator::TakeTransition() {
  // States are compared by name: two states of one name are one state to a transition.
  const int currentName = stateLookups_[current_].nameId;
  // Most frames no trigger is set: then no transition that needs one is looked up by name, and
  // a state that only triggers leave has nothing to test.
  const bool anyTriggerSet = std::any_of(parameters_.begin(), parameters_.end(),
                                         [](const Parameter& p) { return p.isTrigger && p.value; });
  if (!anyTriggerSet && !stateLookups_[current_].untriggered) return false;
  // The first pass tries transitions from "Any", the second those of the current state. Within a
  // pass the authored order decides, and the first that holds wins.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < transitions.size(); ++i) {
      const AnimatorTransition& t = transitions[i];
      const TransitionLookup& lookup = transitionLookups_[i];
      if (pass == 0 ? !lookup.fromAny : lookup.from != currentName) continue;
      // Conditions first: most transitions wait for a trigger that is not set, and the state
      // lookup by name is the dearer test.
      if (!Holds(t, anyTriggerSet)) continue;
      const int target = StateIndex(t.to);
      // Skipped before its trigger is consumed, so a later transition can still use that trigger.
      if (target < 0) continue;
      // Only a trigger restarts the state playing; a bool or exit time would every frame.
      if (pass == 0 && target == current_ && t.trigger.empty()) continue;
      // Cleared before Enter, so the same trigger set again by a hook during entry is kept for a
      // later frame.
      if (!t.trigger.empty()) Find(t.trigger, true).value = false;
      Enter(target);
      return true;
    }
  }
  return false;
}

// Lookups are refreshed first because the steps below index them by the current state.
void Animator::Update() {
  if (current_ < 0) return;
  if (!LookupsCurrent()) RefreshLookups();
  stateTime_ += Time().DeltaTime();
  // Enter has already applied the new state at time 0, so nothing more is applied this frame.
  if (TakeTransition()) return;
  const AnimatorState& state = states[current_];
  const float length = state.clip.length;
  // Headless, a clip of visual tracks only would apply nothing.
  const bool applies = !stateLookups_[current_].visualOnly || GetEngine().IsDrawn();
  if (state.loop) {
    // With a 2 second clip, 5.5 seconds played samples at 1.5. A zero length would make fmod
    // return NaN, so it samples at 0.
    if (applies) Apply(length > 0 ? std::fmod(stateTime_, length) : 0, false);
  } else if (!holding_) {
    // A finished clip is applied once at its end and then lets others move its targets.
    holding_ = stateTime_ >= length;
    // Clamping lands the last application exactly on the end: at 1.02 seconds of a 1 second clip,
    // time 1 is applied and `holding_` stops later ones.
    if (applies) Apply(std::min(stateTime_, length), false);
  }
}

void Animator::Apply(float time, bool entering) {
  const bool drawn = GetEngine().IsDrawn();
  for (AnimationTrack& track : states[current_].clip.tracks) {
    if (track.keys.empty() || (track.visual && !drawn)) continue;
    GameObject* target = track.target.Get();
    // The path is searched on entry or when the remembered object is gone; otherwise the handle
    // saves the search. A target not found is looked for again on the next call.
    if (!target || entering) {
      target = GetGameObject().FindPath(track.path);
      track.target = target;
    }
    if (!target) continue;
    const Vector3 value = track.Sample(time);
    Transform& t = target->GetTransform();
    switch (track.property) {
      case AnimatedProperty::LocalPosition:
        t.SetLocalPosition(value);
        break;
      case AnimatedProperty::LocalEulerAngles:
        t.SetLocalEulerAngles(value);
        break;
      case AnimatedProperty::LocalScale:
        t.SetLocalScale(value);
        break;
      case AnimatedProperty::Active: {
        // The flag is set when the clip reaches a key, so code may switch it between keys.
        const int8_t active = value.x >= 0.5f ? 1 : 0;
        // Compared with the flag this track last applied, not with the object's current one.
        if (active != track.appliedActive) {
          track.appliedActive = active;
          target->SetActive(active != 0);
        }
        break;
      }
    }
    if (current_ < 0) return;  // a hook run by SetActive switched the animator off
  }
}

}  // namespace rs
