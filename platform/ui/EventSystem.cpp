/*
 * Finds the graphics under a screen point and turns presses and releases into handler calls. A
 * press raycasts, chooses the object that takes it and remembers that object in pointer_; the
 * release raycasts again, sends pointer-up to the remembered object and then a click if the
 * pointer still resolves to it. Handlers receive a reference to the shared pointer_ record itself,
 * so their changes to it are seen by the later steps.
 */
#include "platform/ui/EventSystem.h"

#include <array>

#include "platform/core/Engine.h"
#include "platform/core/StepGuard.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace rs {

EventSystem::EventSystem(Engine& engine) : engine_(&engine) {}

EventSystem* EventSystem::Current() {
  Engine* engine = Engine::CurrentFor("EventSystem::Current");
  return engine ? &engine->Extension<EventSystem>() : nullptr;
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) {
  results.clear();
  Canvas::GetRootCanvases(*engine_, canvases_);
  // Hit tests need only the layout and the list of graphics, so dirty meshes are left for drawing.
  for (Canvas* canvas : canvases_) canvas->UpdateCanvas(false);
  // Both loops run backwards because the lists are in drawing order and the topmost graphic must
  // come first.
  for (size_t c = canvases_.size(); c-- > 0;) {
    const Canvas& canvas = *canvases_[c];
    const auto graphics = canvas.Graphics();
    for (size_t g = graphics.size(); g-- > 0;) {
      Graphic* graphic = graphics[g];
      if (!graphic->RaycastTarget() || !graphic->Raycast(screenPoint)) continue;
      RaycastResult result;
      result.gameObject = &graphic->GetGameObject();
      result.graphic = graphic;
      result.sortingOrder = canvas.SortingOrder();
      result.depth = graphic->Depth();
      result.screenPosition = screenPoint;
      result.index = static_cast<int>(results.size());
      results.push_back(result);
    }
  }
}

void EventSystem::OnPointer(Vector2 screenPoint, PointerPhase phase) {
  if (phase == PointerPhase::Down) {
    if (pointer_.pressed) Release(screenPoint);
    Press(screenPoint);
  } else if (pointer_.pressed) {
    Release(screenPoint);
  } else {
    // A release with no press before it only moves the pointer; no handler is called.
    pointer_.position = screenPoint;
  }
}

void EventSystem::Press(Vector2 screenPoint) {
  pointer_.position = screenPoint;
  pointer_.pressPosition = screenPoint;
  pointer_.pressed = true;
  // Release sends the click only while this is still set, so a handler that clears it suppresses
  // the click.
  pointer_.eligibleForClick = true;
  RaycastAll(screenPoint, results_);
  pointer_.pointerCurrentRaycast = results_.empty() ? RaycastResult{} : results_.front();
  pointer_.pointerPressRaycast = pointer_.pointerCurrentRaycast;
  GameObject* hit = pointer_.pointerCurrentRaycast.gameObject.Get();
  pointer_.rawPointerPress = hit;
  // A hit on a child graphic without handlers climbs to, say, the Button above it, which then
  // takes the press.
  GameObject* taker = FindHandler<IPointerDownHandler>(hit);
  if (taker) {
    // The taker is kept as a handle: a handler may destroy it.
    pointer_.pointerPress = taker;
    Execute(*taker, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
  } else {
    // This may be null, and the release then calls no handler.
    pointer_.pointerPress = FindHandler<IPointerClickHandler>(hit);
  }
}

void EventSystem::Release(Vector2 screenPoint) {
  pointer_.position = screenPoint;
  RaycastAll(screenPoint, results_);
  pointer_.pointerCurrentRaycast = results_.empty() ? RaycastResult{} : results_.front();
  if (GameObject* taker = pointer_.pointerPress.Get())
    Execute(*taker, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
  // Read again, since the pointer-up handler may have destroyed the object; the click is then
  // dropped.
  GameObject* taker = pointer_.pointerPress.Get();
  // The release is resolved to its nearest click handler before comparing, so pressing on one
  // child graphic of a button and releasing on another still counts as a click.
  GameObject* over =
      FindHandler<IPointerClickHandler>(pointer_.pointerCurrentRaycast.gameObject.Get());
  if (taker && taker == over && pointer_.eligibleForClick)
    Execute(*taker, &IPointerClickHandler::OnPointerClick, "OnPointerClick");
  // Cleared last, so the press is still on record while the handlers above run.
  pointer_.pointerPress.Reset();
  pointer_.rawPointerPress.Reset();
  pointer_.eligibleForClick = false;
  pointer_.pressed = false;
}

template <class Handler>
GameObject* EventSystem::FindHandler(GameObject* start) {
  for (GameObject* object = start; object; object = object->Parent())
    for (auto& component : object->Components())
      if (dynamic_cast<Handler*>(component.get()) && component->IsActiveAndEnabled()) return object;
  return nullptr;
}

template <class Handler>
bool EventSystem::Execute(GameObject& target, void (Handler::*method)(PointerEventData&),
                          const char* what) {
  // Collected first, on the stack: a handler may add or remove components, or report pointer
  // events itself.
  std::array<ObjectId, 16> targets;
  size_t count = 0;
  for (auto& component : target.Components())
    if (dynamic_cast<Handler*>(component.get()) && count < targets.size())
      targets[count++] = component->Id();
  bool delivered = false;
  for (size_t i = 0; i < count; ++i) {
    // Each id is looked up just before its call, so a component destroyed or disabled by an
    // earlier handler is skipped.
    auto* component = static_cast<Component*>(ObjectTable::Find(targets[i]));
    if (!component || !component->IsActiveAndEnabled()) continue;
    delivered = true;
    RunGuarded(*component, what, [&] { (dynamic_cast<Handler*>(component)->*method)(pointer_); });
  }
  return delivered;
}

}  // namespace rs
