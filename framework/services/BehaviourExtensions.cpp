/*
 * Starts, replaces and stops routines on a host component, and supplies routines for a delayed
 * call, a polled condition and a delayed active switch. RestartCoroutine and SafeStopCoroutine
 * share a caller's handle, which they stop and clear before anything else is stored in it. The
 * other starters drop the handle, so their callers cannot stop that one routine through it.
 */
#include "framework/services/BehaviourExtensions.h"

#include "platform/core/Engine.h"

namespace rs {

void BehaviourExtensions::RestartCoroutine(Component& host, RoutineHandle& variable,
                                           Routine routine) {
  if (variable) host.StopCoroutine(variable);
  variable = {};
  // An empty routine turns the restart into a plain stop, with the variable left empty.
  if (!routine) return;
  if (!host.GetGameObject().ActiveInHierarchy()) {
    variable = host.StartCoroutine(std::move(routine));  // refused with the engine's warning
    return;
  }
  // Start gets the variable's address so that the handle is stored before the routine's first
  // step. Assigning a returned handle would come after that step and overwrite any change the step
  // made to the variable.
  host.GetEngine().Routines().Start(host, std::move(routine), &variable);
}

void BehaviourExtensions::SafeStartCoroutine(Component& host, Routine routine) {
  if (routine) host.StartCoroutine(std::move(routine));
}

void BehaviourExtensions::SafeStopCoroutine(Component& host, RoutineHandle& variable) {
  if (variable) host.StopCoroutine(variable);
  variable = {};
}

void BehaviourExtensions::DelayExecute(Component& host, float delayTime,
                                       std::function<void()> executionFunction, bool useRealTime) {
  host.StartCoroutine(DelayExecuteRoutine(delayTime, std::move(executionFunction), useRealTime));
}

Routine BehaviourExtensions::DelayExecuteRoutine(float delayTime,
                                                 std::function<void()> executionFunction,
                                                 bool useRealTime) {
  // A fresh wait each time: delays are computed values and would grow the shared cache.
  if (useRealTime)
    co_yield WaitForSecondsRealtime(delayTime);
  else
    co_yield WaitForSeconds(delayTime);
  // An empty function would throw here, and whatever it captured by reference must still exist
  // after the delay.
  executionFunction();
}

void BehaviourExtensions::SafeExecute(Component& host, std::function<void()> executionFunction,
                                      std::function<bool()> checkConditionFunction,
                                      std::function<void()> timeOutFunction, float timeOutTime) {
  host.StartCoroutine(SafeExecuteRoutine(std::move(executionFunction),
                                         std::move(checkConditionFunction),
                                         std::move(timeOutFunction), timeOutTime));
}

Routine BehaviourExtensions::SafeExecuteRoutine(std::function<void()> executionFunction,
                                                std::function<bool()> checkConditionFunction,
                                                std::function<void()> timeOutFunction,
                                                float timeOutTime) {
  float curTime = 0;
  bool checkCondition = checkConditionFunction();
  while (true) {
    if (checkCondition) {
      executionFunction();
      co_return;
    }
    // The comparison is strict: with a limit of 1 and frames of 0.5 s, curTime reaches 0.5, 1.0
    // and then 1.5, which times out. With a limit of 0 curTime stays 0, and 0 > 0 never holds.
    if (curTime > timeOutTime) {
      if (timeOutFunction) timeOutFunction();
      co_return;
    }
    // Tested before the yield and acted on after it, so a condition found true here runs the
    // function one frame later, ahead of any timeout.
    checkCondition = checkConditionFunction();
    co_yield nullptr;
    if (timeOutTime != 0) curTime += Engine::Current()->Time().UnscaledDeltaTime();
  }
}

void BehaviourExtensions::HandleActive(Component& host, GameObject& target, bool value,
                                       float delayTime, bool useRealTime) {
  if (delayTime != 0)
    host.StartCoroutine(
        HandleActiveRoutine(Handle<GameObject>(target), value, delayTime, useRealTime));
  else
    target.SetActive(value);
}

// Not a coroutine itself: the reference becomes a handle during the call, so the routine never
// holds a reference that could dangle while it waits.
Routine BehaviourExtensions::HandleActiveRoutine(Component&, GameObject& target, bool value,
                                                 float delayTime, bool useRealTime) {
  return HandleActiveRoutine(Handle<GameObject>(target), value, delayTime, useRealTime);
}

Routine BehaviourExtensions::HandleActiveRoutine(Handle<GameObject> target, bool value,
                                                 float delayTime, bool useRealTime) {
  if (useRealTime)
    co_yield WaitForSecondsRealtime(delayTime);
  else
    co_yield WaitForSeconds(delayTime);
  // The target may have been destroyed during the wait.
  if (GameObject* object = target.Get()) object->SetActive(value);
}

}  // namespace rs
