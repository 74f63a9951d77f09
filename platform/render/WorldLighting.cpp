/*
 * Computes a unit light direction from the stored vector on each call, and lists the lighting
 * fields by name for reflection.
 */
#include "platform/render/WorldLighting.h"

#include <cmath>

namespace rs {

Vector3 WorldLighting::LightDirection() const {
  const float length = glm::length(lightDirection);
  // The negated test also catches a NaN length, since NaN fails every comparison; the second test
  // catches an infinite one.
  if (!(length > 1e-6f) || !std::isfinite(length)) return Vector3(0, -1, 0);
  // A stored (0, -3, 4) has length 5 and gives (0, -0.6, 0.8).
  return lightDirection / length;
}

void WorldLighting::Reflect(FieldList<WorldLighting>& f) {
  f.Field("lightDirection", &WorldLighting::lightDirection);
  f.Field("lightColor", &WorldLighting::lightColor);
  f.Field("skyAmbient", &WorldLighting::skyAmbient);
  f.Field("groundAmbient", &WorldLighting::groundAmbient);
  f.Field("shadows", &WorldLighting::shadows);
  f.Field("shadowStrength", &WorldLighting::shadowStrength);
  f.Field("shadowDistance", &WorldLighting::shadowDistance);
  f.Count("shadowMapSize", &WorldLighting::shadowMapSize, kMaxShadowMapSize);
  f.Field("fog", &WorldLighting::fog);
  f.Field("fogColor", &WorldLighting::fogColor);
  f.Field("fogStart", &WorldLighting::fogStart);
  f.Field("fogEnd", &WorldLighting::fogEnd);
  f.Field("skyTopColor", &WorldLighting::skyTopColor);
  f.Field("skyHorizonColor", &WorldLighting::skyHorizonColor);
}

}  // namespace rs
