#pragma once

#include "platform/core/Object.h"
#include "platform/math/Vector.h"
#include "platform/ui/RaycastResult.h"

namespace rs {

class EventSystem;
class GameObject;

/// The state of the pointer that the event system hands to pointer handlers.
class PointerEventData {
 public:
  /// A pointer record for `eventSystem` (may be null for a record used only for raycasts).
  explicit PointerEventData(EventSystem* eventSystem = nullptr) : eventSystem_(eventSystem) {}

  /// The event system the record belongs to, or null.
  EventSystem* GetEventSystem() const { return eventSystem_; }

  /// Current position in screen pixels, origin bottom-left.
  Vector2 position{0, 0};
  /// Where the current press went down.
  Vector2 pressPosition{0, 0};
  /// The topmost hit under the current position.
  RaycastResult pointerCurrentRaycast;
  /// The topmost hit when the press went down.
  RaycastResult pointerPressRaycast;
  /// The object that took the press: the one whose pointer-down handlers ran, else the one with
  /// click handlers; it receives pointer-up and, released over it, the click.
  Handle<GameObject> pointerPress;
  /// The object hit when the press went down, whether or not it handles anything.
  Handle<GameObject> rawPointerPress;
  /// True from a press until its release; a click needs it.
  bool eligibleForClick = false;
  /// True while the pointer is held down.
  bool pressed = false;

 private:
  EventSystem* eventSystem_;
};

}  // namespace rs
