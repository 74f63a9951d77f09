#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathFields.h"
#include "platform/math/Color.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector.h"

namespace rs {

/// A perspective camera at its object's position looking along its forward axis (+Z), Y up,
/// in the engine's left-handed space. Screen points are pixels of the Screen with the origin
/// at the bottom left; viewport points run from (0, 0) at the bottom left to (1, 1); the z of
/// a screen or viewport point is the distance in front of the camera along its forward axis.
class Camera : public Component {
 public:
  /// The first active and enabled camera whose object is tagged "MainCamera", in the order the
  /// cameras were enabled; null when there is none.
  static Camera* Main();

  /// Vertical field of view in degrees.
  float FieldOfView() const { return fieldOfView; }
  /// Sets the vertical field of view; values are kept within 0.01-179 degrees.
  void SetFieldOfView(float degrees);
  float NearClipPlane() const { return nearClipPlane; }
  void SetNearClipPlane(float distance) { nearClipPlane = distance; }
  float FarClipPlane() const { return farClipPlane; }
  void SetFarClipPlane(float distance) { farClipPlane = distance; }
  /// The colour the renderer clears to before drawing this camera's view.
  Color BackgroundColor() const { return backgroundColor; }
  void SetBackgroundColor(Color color) { backgroundColor = color; }
  /// Width over height of the screen.
  float Aspect() const;
  /// The screen width in pixels.
  int PixelWidth() const;
  /// The screen height in pixels.
  int PixelHeight() const;

  /// The ray from the near plane through a screen point (its z is ignored).
  Ray ScreenPointToRay(Vector3 screenPoint) const;
  /// The ray from the near plane through a screen point in pixels.
  Ray ScreenPointToRay(Vector2 screenPoint) const {
    return ScreenPointToRay(Vector3(screenPoint, 0));
  }
  /// The ray from the near plane through a viewport point (its z is ignored).
  Ray ViewportPointToRay(Vector3 viewportPoint) const;
  /// A world point as a screen point: pixels, z the distance in front of the camera (negative
  /// behind it).
  Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
  /// A world point as a viewport point, z as for WorldToScreenPoint.
  Vector3 WorldToViewportPoint(Vector3 worldPoint) const;
  /// The world point at a screen point's pixels, z units in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
  /// The world point at a viewport point, z units in front of the camera.
  Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
  /// Pixels to viewport fractions; z is kept.
  Vector3 ScreenToViewportPoint(Vector3 screenPoint) const;
  /// Viewport fractions to pixels; z is kept.
  Vector3 ViewportToScreenPoint(Vector3 viewportPoint) const;

  /// World to camera space (position and rotation only; scale is ignored), left-handed, Z forward.
  Matrix4x4 WorldToCameraMatrix() const;
  /// Camera space to clip space, depth -1 at the near plane and 1 at the far plane.
  Matrix4x4 ProjectionMatrix() const;

  /// Makes the camera a candidate for Main().
  void OnEnable() override;
  /// Takes the camera out of the candidates for Main().
  void OnDisable() override;

  /// Editor fields: fieldOfView, nearClipPlane, farClipPlane, backgroundColor.
  static void Reflect(FieldList<Camera>& f);

 private:
  // The direction through a viewport point in camera space, with z = 1.
  Vector3 CameraDirection(Vector3 viewportPoint) const;

  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.192f, 0.302f, 0.475f, 1};
};

}  // namespace rs
