/*
 * Measures the straight-line distance from the position stored in Start at each Update: with the
 * default limit of 5, a distance of 4.9 stays and 5 goes back.
 */
#include "game/flow/ResetPosition.h"
#include "platform/core/GameObject.h"

#include "platform/core/MathFields.h"
#include "platform/core/Transform.h"

namespace rs {

void ResetPosition::Reflect(FieldList<ResetPosition>& f) {
  f.Field("distanceToReset", &ResetPosition::distanceToReset);
}

void ResetPosition::Start() { startPosition = GetTransform().Position(); }

void ResetPosition::Update() {
  if (Distance(startPosition, GetTransform().Position()) >= distanceToReset)
    GetTransform().SetPosition(startPosition);
}

}  // namespace rs
