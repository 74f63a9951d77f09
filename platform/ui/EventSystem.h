#pragma once

#include <vector>

#include "platform/core/EngineExtension.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

namespace rs {

class Canvas;
class Engine;
class GameObject;

/// A change of the primary pointer (mouse button or first touch).
enum class PointerPhase { Down, Up };

/// The user interface's event system, one per engine: finds the graphics under a screen point
/// and delivers pointer-down, pointer-up and click to the components of the element hit. The
/// input service reports every press and release here; the event system never consumes them,
/// so the game's own input sees the same presses.
///
/// Delivery: pointer-down goes to every enabled IPointerDownHandler on the topmost hit object or,
/// when it has none, on its nearest ancestor that has one; that object (or else the nearest one
/// with click handlers) takes the press. Pointer-up goes to the object that took the press; the
/// click follows when the release is over that same object's click handlers. An exception
/// escaping a handler is logged as an error naming the object, and delivery goes on.
class EventSystem : public EngineExtension {
 public:
  /// The event system of `engine`, over its canvases (made by Engine::Extension).
  explicit EventSystem(Engine& engine);

  /// The event system of the current engine (Engine::CurrentFor); null when there is none.
  static EventSystem* Current();

  /// Reports a press (Down) or release (Up) of the primary pointer at a screen point (pixels,
  /// origin bottom-left). A Down while already pressed first releases the earlier press there.
  void OnPointer(Vector2 screenPoint, PointerPhase phase);

  /// Fills `results` (cleared first) with every raycast-target graphic under the point, topmost
  /// first: later root canvases (by sorting order) before earlier ones, later-drawn graphics
  /// before earlier ones. Lays the canvases out first; allocates nothing once `results` has
  /// grown.
  void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results);
  /// The same at the record's position.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    RaycastAll(eventData.position, results);
  }

  /// The pointer's state after the last event.
  const PointerEventData& Pointer() const { return pointer_; }

 private:
  void Press(Vector2 screenPoint);
  void Release(Vector2 screenPoint);
  /// The nearest object at or above `start` with an enabled component implementing Handler.
  template <class Handler>
  GameObject* FindHandler(GameObject* start);
  /// Calls `method` on every enabled Handler component of `target` (the first 16); false when
  /// there is none.
  template <class Handler>
  bool Execute(GameObject& target, void (Handler::*method)(PointerEventData&), const char* what);

  Engine* engine_;  // the engine that owns this extension, so outlives it
  PointerEventData pointer_{this};
  std::vector<RaycastResult> results_;
  std::vector<Canvas*> canvases_;
};

}  // namespace rs
