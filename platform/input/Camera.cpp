/*
 * Keeps a per-engine list of enabled cameras and converts points between world, viewport and
 * screen space. Enabling and disabling a camera edits the list, and the main camera is found by
 * walking it in order. Screen conversions go through viewport fractions, using the engine's
 * current screen size, so the projection itself is written in viewport terms only. Rays and world
 * points share one helper that yields a camera-space direction with z = 1, which the transform's
 * rotation then turns into world space.
 */
#include "platform/input/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/device/Screen.h"
#include "platform/math/PortableMath.h"

namespace rs {

namespace {

// One engine's enabled cameras in the order they were enabled; entries of destroyed cameras
// read empty.
struct EnabledCameras : EngineExtension {
  std::vector<Handle<Camera>> cameras;
};

constexpr float kMinDepth = 1e-7f;

}  // namespace

Camera* Camera::Main() {
  Engine* engine = Engine::CurrentFor("Camera::Main");
  if (!engine) return nullptr;
  const EnabledCameras* enabled = engine->FindExtension<EnabledCameras>();
  if (!enabled) return nullptr;
  for (const Handle<Camera>& handle : enabled->cameras) {
    Camera* camera = handle.Get();
    if (camera && camera->IsActiveAndEnabled() && camera->GetGameObject().CompareTag("MainCamera"))
      return camera;
  }
  return nullptr;
}

// Removing this camera before appending it keeps one entry per camera and moves a re-enabled one
// to the end, behind those enabled earlier. Entries whose camera was destroyed are dropped in the
// same pass.
void Camera::OnEnable() {
  auto& cameras = GetEngine().Extension<EnabledCameras>().cameras;
  std::erase_if(cameras, [this](const Handle<Camera>& h) { return !h || h.Get() == this; });
  cameras.emplace_back(this);
}

void Camera::OnDisable() {
  std::erase_if(GetEngine().Extension<EnabledCameras>().cameras,
                [this](const Handle<Camera>& h) { return !h || h.Get() == this; });
}

void Camera::SetFieldOfView(float degrees) { fieldOfView = std::clamp(degrees, 0.01f, 179.0f); }

int Camera::PixelWidth() const { return Screen::Width(GetEngine()); }
int Camera::PixelHeight() const { return Screen::Height(GetEngine()); }
// Both sizes are cast before dividing, since integer division would turn 1920 by 1080 into 1
// instead of about 1.78.
float Camera::Aspect() const {
  return static_cast<float>(Screen::Width(GetEngine())) /
         static_cast<float>(Screen::Height(GetEngine()));
}

// Maps 0..1 to -1..1 and scales by the half-angle tangent, with x widened by the aspect. With a 90
// degree field of view and aspect 2, viewport (1, 0.5) gives (2, 0, 1).
Vector3 Camera::CameraDirection(Vector3 viewportPoint) const {
  // The clamp is repeated here because Reflect exposes the field itself, so a value may arrive
  // without passing through SetFieldOfView.
  const float tanHalf =
      PortableMath::Tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
  return Vector3((viewportPoint.x * 2 - 1) * tanHalf * Aspect(),
                 (viewportPoint.y * 2 - 1) * tanHalf, 1);
}

Ray Camera::ViewportPointToRay(Vector3 viewportPoint) const {
  const Transform& t = GetTransform();
  const Vector3 direction = t.Rotation() * CameraDirection(viewportPoint);
  // As the unrotated direction has z = 1, scaling it by the near distance lands on the near plane,
  // even for points off the centre.
  return Ray(t.Position() + direction * nearClipPlane, direction);
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
  return ViewportPointToRay(ScreenToViewportPoint(screenPoint));
}

Vector3 Camera::WorldToViewportPoint(Vector3 worldPoint) const {
  const Transform& t = GetTransform();
  // The conjugate undoes a rotation only for a unit quaternion, hence the normalization first.
  const Vector3 local = glm::conjugate(Normalize(t.Rotation())) * (worldPoint - t.Position());
  const float tanHalf =
      PortableMath::Tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
  // A point in the camera's own plane has no projection; a tiny depth keeps the numbers finite.
  const float depth = std::fabs(local.z) < kMinDepth ? std::copysign(kMinDepth, local.z) : local.z;
  // With a 90 degree field of view and aspect 1, local (1, 0, 2) gives x = 0.5 + 1 / 2 * 0.5 =
  // 0.75. The returned z is the unadjusted depth, so its sign still tells front from behind.
  return Vector3(0.5f + local.x / (depth * tanHalf * Aspect()) * 0.5f,
                 0.5f + local.y / (depth * tanHalf) * 0.5f, local.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
  return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewportPoint) const {
  const Transform& t = GetTransform();
  // Because the direction has z = 1, multiplying by the viewport z gives depth along the forward
  // axis, not distance along the ray.
  return t.Position() + t.Rotation() * (CameraDirection(viewportPoint) * viewportPoint.z);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screenPoint) const {
  return Vector3(screenPoint.x / static_cast<float>(Screen::Width(GetEngine())),
                 screenPoint.y / static_cast<float>(Screen::Height(GetEngine())), screenPoint.z);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewportPoint) const {
  return Vector3(viewportPoint.x * static_cast<float>(Screen::Width(GetEngine())),
                 viewportPoint.y * static_cast<float>(Screen::Height(GetEngine())),
                 viewportPoint.z);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  const Transform& t = GetTransform();
  const Matrix4x4 rotation = glm::mat4_cast(glm::conjugate(Normalize(t.Rotation())));
  // The translation applies first, moving the camera to the origin, and the inverse rotation
  // second; swapping them would rotate about the world origin.
  return rotation * glm::translate(Matrix4x4(1.0f), -t.Position());
}

Matrix4x4 Camera::ProjectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), Aspect(),
                               nearClipPlane, farClipPlane);
}

void Camera::Reflect(FieldList<Camera>& f) {
  f.Field("fieldOfView", &Camera::fieldOfView);
  f.Field("nearClipPlane", &Camera::nearClipPlane);
  f.Field("farClipPlane", &Camera::farClipPlane);
  f.Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace rs
