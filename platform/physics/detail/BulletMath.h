#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace rs::detail {

/// Conversions between the engine's maths types and Bullet's; both use the same axes.
inline btVector3 ToBullet(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBullet(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vector3 FromBullet(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline Quaternion FromBullet(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}

}  // namespace rs::detail
