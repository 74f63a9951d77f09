#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector.h"
#include "platform/routines/Routine.h"
#include "platform/ui/PointerHandlers.h"

namespace rs {

class Button;
class RectTransform;
class Shadow;

/// The pressed feel of a button: while a finger is down the element shrinks by
/// `decreaseScale` within a tenth of a second of real time and its drop shadows move towards
/// `clickedShadowDist`, with a short vibration; lifting the finger snaps everything back.
/// `StayClicked` holds the pressed look until `ReleaseClicked`.
class UIButtonAnimation : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  /// Finds the element, its button and its drop shadows and reads their initial state.
  void Awake() override;
  /// Vibrates (when `playButtonSound`) and starts the press.
  void OnPointerDown(PointerEventData& eventData) override;
  /// Cuts the press short and restores the initial scale and shadow offsets.
  void OnPointerUp(PointerEventData& eventData) override;
  /// Holds the pressed colour and scale every frame until ReleaseClicked.
  void StayClicked();
  /// Restores the normal colour and the initial scale, and ends the held look.
  void ReleaseClicked();

  /// Editor fields: decreaseScale, playButtonSound, decreaseShadow, clickedShadowDist.
  static void Reflect(FieldList<UIButtonAnimation>& f);

  RectTransform* rectTrans = nullptr;
  float decreaseScale = 0.05f;
  bool playButtonSound = true;
  bool decreaseShadow = true;
  Vector2 clickedShadowDist{0, 0};
  /// Handles, so a shadow destroyed since creation is skipped.
  std::vector<Handle<Shadow>> shadows;
  Vector3 initScale{1, 1, 1};
  Vector3 clickedScale{0.95f, 0.95f, 0.95f};
  Handle<Button> button;
  std::vector<Vector2> initShadowDistances;

  /// Seconds of real time a press takes.
  static constexpr float kPressTime = 0.1f;
  /// Milliseconds of the vibration a press asks for.
  static constexpr int kVibrateMilliseconds = 30;

 private:
  Routine PressRoutine();
  Routine StayClickedRoutine();
  /// Gives the button's target graphic its pressed or its normal colour.
  void SetTargetColor(bool pressed);
  void SetScale(Vector3 scale);
  void RestoreShadows();

  RoutineHandle scaleRoutine_;
  RoutineHandle stayClickedRoutine_;
};

}  // namespace rs
