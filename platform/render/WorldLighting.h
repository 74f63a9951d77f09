#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathFields.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace rs {

/// How the 3D world is lit and what lies behind it: one directional light (the sun) with an
/// optional shadow map, ambient light from the sky and the ground, linear distance fog and a sky
/// gradient from the horizon up. Pure data for the renderer backend, which uses the first
/// enabled one on an active object; without any, meshes get a plain fixed light on the camera's
/// background colour.
class WorldLighting : public Component {
 public:
  /// The largest shadow map a scene may ask for, in texels along a side.
  static constexpr int kMaxShadowMapSize = 4096;

  /// The direction the sunlight travels, normalised; straight down when it was authored as zero
  /// or not finite.
  Vector3 LightDirection() const;
  Color LightColor() const { return lightColor; }
  Color SkyAmbient() const { return skyAmbient; }
  Color GroundAmbient() const { return groundAmbient; }

  bool Shadows() const { return shadows; }
  /// How much of the sunlight a shadow takes away, 0 to 1.
  float ShadowStrength() const { return shadowStrength; }
  /// Half the side of the square around the view that casts and receives shadows, in units.
  float ShadowDistance() const { return shadowDistance; }
  /// Texels along a side of the shadow map, at most kMaxShadowMapSize (the renderer draws at
  /// least a small one while shadows are on).
  int ShadowMapSize() const { return shadowMapSize; }

  bool Fog() const { return fog; }
  Color FogColor() const { return fogColor; }
  /// Distance from the camera where fog begins, and where it hides everything.
  float FogStart() const { return fogStart; }
  float FogEnd() const { return fogEnd; }

  /// Sky colours straight up and at the horizon; below the horizon it stays the horizon's.
  Color SkyTopColor() const { return skyTopColor; }
  Color SkyHorizonColor() const { return skyHorizonColor; }

  void SetLightDirection(Vector3 value) { lightDirection = value; }
  void SetShadows(bool value) { shadows = value; }
  void SetFog(bool value) { fog = value; }
  void SetFogColor(Color value) { fogColor = value; }
  void SetFogRange(float start, float end) { fogStart = start, fogEnd = end; }

  /// Editor fields: lightDirection, lightColor, skyAmbient, groundAmbient, shadows,
  /// shadowStrength, shadowDistance, shadowMapSize, fog, fogColor, fogStart, fogEnd,
  /// skyTopColor, skyHorizonColor.
  static void Reflect(FieldList<WorldLighting>& f);

 private:
  Vector3 lightDirection{-0.35f, -1.0f, 0.55f};
  Color lightColor{1.0f, 0.96f, 0.88f, 1};
  Color skyAmbient{0.42f, 0.47f, 0.56f, 1};
  Color groundAmbient{0.26f, 0.24f, 0.22f, 1};
  bool shadows = true;
  float shadowStrength = 0.75f;
  float shadowDistance = 30;
  int shadowMapSize = 1024;
  bool fog = true;
  Color fogColor{0.72f, 0.80f, 0.88f, 1};
  float fogStart = 12;
  float fogEnd = 90;
  Color skyTopColor{0.30f, 0.52f, 0.82f, 1};
  Color skyHorizonColor{0.72f, 0.80f, 0.88f, 1};
};

}  // namespace rs
