#pragma once

#include "framework/services/EngineSingleton.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector.h"

namespace rs {

/// A virtual joystick over the whole screen: a drag of the primary pointer from where it went
/// down gives a direction and a strength, full strength at `radius` pixels per 1000 pixels of
/// screen width (taken at creation). Releasing gives zero at once. One per scene; a duplicate
/// switches its own object off when created.
class JoystickInputManager : public Component {
 public:
  /// The live joystick, or null.
  static JoystickInputManager* Instance() { return EngineSingleton<JoystickInputManager>::Get(); }
  /// The drag's unit direction in screen pixels (x, y, 0); zero while not held, without a live
  /// joystick, or for a drag too short to have a direction.
  static Vector3 Direction();
  /// The drag's length over the full-strength radius, clamped to 0-1; 0 while not held.
  static float Force();

  /// Claims the joystick's place and sizes the full-strength radius for the screen's width.
  void Awake() override;
  /// Follows the primary pointer; see the class comment.
  void Update() override;

  /// Editor fields: radius.
  static void Reflect(FieldList<JoystickInputManager>& f);

  /// The full-strength drag length per 1000 pixels of screen width.
  float radius = 200;
  /// The full-strength drag length in pixels, from `radius` and the screen width at creation.
  float fixedRadius = 0;
  /// Where the current drag began, in screen pixels.
  Vector3 touchCenter{0, 0, 0};
  /// The current drag from touchCenter.
  Vector3 toVector{0, 0, 0};
  Vector3 direction{0, 0, 0};
  float force = 0;
};

}  // namespace rs
