#pragma once

// The GLSL programs of the world renderer (WorldRenderer.cpp): meshes, the shadow depth pass, the
// sky and particles. Each is a shader body that GLSL 3.30 core and GLSL ES 3.00 both read, without
// its version line (GlProgram puts the one of the API it draws through in front); the attribute
// locations are those of the vertex arrays WorldRenderer sets up.

namespace rs::world_shaders {

// Texture coordinates come from the mesh-space position on the face the normal points out of,
// scaled by the object's size when the texture tiles in world units: a long wall repeats its
// bricks instead of stretching them.
// Meshes are drawn instanced: each instance brings its model matrix, normal matrix (its w
// components carry the mode and the tiling), colour and size.
inline constexpr const char* kMeshVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
layout(location = 6) in vec4 normalColumn0;
layout(location = 7) in vec4 normalColumn1;
layout(location = 8) in vec4 normalColumn2;
layout(location = 9) in vec4 instanceColor;
layout(location = 10) in vec3 objectScale;
uniform mat4 viewProjection;
uniform mat4 shadowMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec3 vShadow;
flat out vec4 vColor;
flat out int vMode;
void main() {
  float tiling = normalColumn1.w;
  vMode = int(normalColumn0.w + 0.5);
  vColor = instanceColor;
  vec3 a = abs(normal);
  vec2 p;
  vec2 s;
  if (a.x >= a.y && a.x >= a.z) {
    p = vec2(position.z * sign(normal.x), position.y);
    s = objectScale.zy;
  } else if (a.y >= a.z) {
    p = vec2(position.x, position.z * sign(normal.y));
    s = objectScale.xz;
  } else {
    p = vec2(-position.x * sign(normal.z), position.y);
    s = objectScale.xy;
  }
  vUv = tiling > 0.0 ? p * s / tiling : p + 0.5;
  vec4 world = model * vec4(position, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(normalColumn0.xyz, normalColumn1.xyz, normalColumn2.xyz) * normal;
  vShadow = (shadowMatrix * world).xyz;
  gl_Position = viewProjection * world;
}
)";

// mode 0: the plain fixed light of a scene without lighting; 1: sun, shadow, ambient and fog;
// 2: unlit.
inline constexpr const char* kMeshFragmentShader = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec3 vShadow;
flat in vec4 vColor;
flat in int vMode;
uniform sampler2D albedo;
uniform sampler2DShadow shadowMap;
uniform vec3 towardsLight;
uniform vec3 lightColor;
uniform vec3 skyAmbient;
uniform vec3 groundAmbient;
uniform float shadowStrength;
uniform vec2 shadowExtent;  // the part of the shadow map drawn into
uniform vec3 cameraPosition;
uniform vec3 fogColor;
uniform vec2 fogRange;
out vec4 fragColor;
void main() {
  vec4 base = vColor * texture(albedo, vUv);
  int mode = vMode;
  if (mode == 2) {
    fragColor = base;
    return;
  }
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, towardsLight), 0.0);
  if (mode == 0) {
    fragColor = vec4(base.rgb * (0.45 + 0.55 * diffuse), base.a);
    return;
  }
  float lit = 1.0;
  if (shadowStrength > 0.0 && diffuse > 0.0 && all(greaterThan(vShadow, vec3(0.0))) &&
      all(lessThan(vShadow, vec3(shadowExtent, 1.0)))) {
    lit = 1.0 - shadowStrength * (1.0 - texture(shadowMap, vShadow));
  }
  vec3 ambient = mix(groundAmbient, skyAmbient, n.y * 0.5 + 0.5);
  vec3 rgb = base.rgb * (ambient + lightColor * (diffuse * lit));
  float fog = clamp((distance(vWorld, cameraPosition) - fogRange.x) * fogRange.y, 0.0, 1.0);
  fragColor = vec4(mix(rgb, fogColor, fog), base.a);
}
)";

inline constexpr const char* kDepthVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 2) in mat4 model;
uniform mat4 lightViewProjection;
void main() { gl_Position = lightViewProjection * (model * vec4(position, 1.0)); }
)";

inline constexpr const char* kDepthFragmentShader = R"(
void main() {}
)";

// One triangle over the whole viewport at the far plane: with the depth test it colours only
// the pixels no mesh covered, by the height of the view ray through them. Points of the far
// plane, and so the rays from the eye to them, are affine in the screen position: the corners'
// rays, interpolated, are every pixel's, which leaves the fragments only their normalising.
inline constexpr const char* kSkyVertexShader = R"(
uniform mat4 inverseViewProjection;
uniform vec3 cameraPosition;
out vec3 vRay;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vec4 far = inverseViewProjection * vec4(corner, 1.0, 1.0);
  vRay = far.xyz / far.w - cameraPosition;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragmentShader = R"(
in vec3 vRay;
uniform vec3 topColor;
uniform vec3 horizonColor;
out vec4 fragColor;
void main() {
  float height = smoothstep(0.0, 0.55, vRay.y * inversesqrt(dot(vRay, vRay)));
  fragColor = vec4(mix(horizonColor, topColor, sqrt(height)), 1.0);
}
)";

inline constexpr const char* kParticleVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 corner;
layout(location = 2) in vec4 color;
uniform mat4 viewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = corner;
  vColor = color;
  gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// A soft disc inside the quad, so a burst reads as sparks rather than squares.
inline constexpr const char* kParticleFragmentShader = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float fade = 1.0 - smoothstep(0.55, 1.0, length(vCorner));
  if (fade <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * fade);
}
)";

}  // namespace rs::world_shaders
