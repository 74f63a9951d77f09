#pragma once

#include "framework/services/EngineSingleton.h"
#include "platform/core/Component.h"
#include "platform/core/MulticastAction.h"
#include "platform/routines/Routine.h"

namespace rs {

/// The maker's logo, shown over everything from its creation at start-up: it hides itself after
/// `showTime` seconds of real time (paused game time does not hold it) and then notifies its
/// listeners. Shown once per run; traced as the screen "LogoScreen".
class LogoScreen : public Component {
 public:
  /// The live logo, or null.
  static LogoScreen* Instance() { return EngineSingleton<LogoScreen>::Get(); }
  /// True while the live logo's object is active in the hierarchy, that is, still on screen.
  static bool Active();

  /// Seconds of real time the logo stays.
  float showTime = 2.0f;
  /// Run after the logo has hidden itself; listeners add themselves.
  MulticastAction<> DeactivateAction;

  /// Claims the logo's place; a second logo switches its object off and never notifies.
  void Awake() override;
  /// Starts the hide routine.
  void Start() override;

  /// Editor fields: showTime.
  static void Reflect(FieldList<LogoScreen>& f);

 private:
  Routine HideRoutine();
};

}  // namespace rs
