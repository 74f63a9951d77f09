/*
 * Reads a point's pose from its transform on each call and names the authored fields that shape
 * the segment ending there.
 */
#include "game/units/UnitPathPoint.h"

#include "platform/core/Transform.h"

namespace rs {

Vector3 UnitPathPoint::Position() const { return GetTransform().Position(); }
Quaternion UnitPathPoint::Rotation() const { return GetTransform().Rotation(); }

void UnitPathPoint::Reflect(FieldList<UnitPathPoint>& f) {
  f.Field("startDelayTime", &UnitPathPoint::startDelayTime);
  // Left at 0, the unit derives the time from distance and speed.
  f.Field("moveTime", &UnitPathPoint::moveTime);
  f.Field("moveCurve", &UnitPathPoint::moveCurve);
  f.Field("rotateCurve", &UnitPathPoint::rotateCurve);
  f.Field("activateSets", &UnitPathPoint::activateSets);
  f.Field("animationSets", &UnitPathPoint::animationSets);
}

}  // namespace rs
