#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/routines/Routine.h"

namespace rs {

/// Starting, restarting and stopping timed routines on a host, and three ready-made routines.
/// A routine variable is a caller-owned RoutineHandle that names a running routine or is empty.
class BehaviourExtensions {
 public:
  /// Stops the routine in `variable` (if any), stores the new one there, then starts it.
  static void RestartCoroutine(Component& host, RoutineHandle& variable, Routine routine);
  /// Starts the routine only if it is not empty.
  static void SafeStartCoroutine(Component& host, Routine routine);
  /// Stops the routine in `variable` if any; the variable is always left empty.
  static void SafeStopCoroutine(Component& host, RoutineHandle& variable);

  /// Runs `executionFunction` after `delayTime` seconds; stoppable only by stopping all of the
  /// host's routines.
  static void DelayExecute(Component& host, float delayTime,
                           std::function<void()> executionFunction, bool useRealTime = false);
  /// The routine DelayExecute starts, not started.
  static Routine DelayExecuteRoutine(float delayTime, std::function<void()> executionFunction,
                                     bool useRealTime = false);

  /// Runs `executionFunction` once `checkConditionFunction` holds, polled once a frame; after
  /// `timeOutTime` real seconds (0: never) runs `timeOutFunction` instead.
  static void SafeExecute(Component& host, std::function<void()> executionFunction,
                          std::function<bool()> checkConditionFunction,
                          std::function<void()> timeOutFunction = nullptr, float timeOutTime = 0);

  /// Sets the target's active state now when `delayTime` is exactly 0, else after the delay.
  static void HandleActive(Component& host, GameObject& target, bool value, float delayTime = 0,
                           bool useRealTime = false);
  /// The delayed switch as a routine, not started; `host` is accepted and not used.
  static Routine HandleActiveRoutine(Component& host, GameObject& target, bool value,
                                     float delayTime, bool useRealTime = false);

 private:
  static Routine SafeExecuteRoutine(std::function<void()> executionFunction,
                                    std::function<bool()> checkConditionFunction,
                                    std::function<void()> timeOutFunction = nullptr,
                                    float timeOutTime = 0);
  static Routine HandleActiveRoutine(Handle<GameObject> target, bool value, float delayTime,
                                     bool useRealTime = false);
};

}  // namespace rs
