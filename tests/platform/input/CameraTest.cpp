/*
 * Checks the camera's mappings between world, viewport and screen positions, its rays through
 * pixels, and the choice of the main camera. The fixture puts cameras on objects in a real Engine
 * and sets a known screen size, because the projection depends on the aspect. Results pass through
 * rotations and a projection in floating point, so they are compared within a tolerance.
 */
#include "platform/input/Camera.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/device/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace rs {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public testing::Test {
 protected:
  // The screen size is static and one test turns it to landscape, so it is set afresh to keep the
  // tests independent of their order.
  void SetUp() override { Screen::SetSize(1080, 1920); }

  // The camera belongs to the new object, so the reference must not be used once that object is
  // destroyed.
  Camera& MakeCamera(const char* name, Vector3 position, Vector3 euler, const char* tag) {
    GameObject& go = engine.CreateObject(name);
    go.SetTag(tag);
    go.GetTransform().SetPositionAndRotation(position, Euler(euler));
    return go.AddComponent<Camera>();
  }

  Engine engine;
};

TEST_F(CameraTest, MainIsTheFirstActiveCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& other = MakeCamera("Other", Vector3(0), Vector3(0), "Untagged");
  Camera& first = MakeCamera("First", Vector3(0), Vector3(0), "MainCamera");
  Camera& second = MakeCamera("Second", Vector3(0), Vector3(0), "MainCamera");
  // The untagged camera was made earlier but is passed over; of the two tagged ones the earlier
  // wins.
  EXPECT_EQ(Camera::Main(), &first);
  // No engine step is needed between a change and the next check: Main follows activity, enabling,
  // tags and destruction at once.
  first.GetGameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), &second);
  second.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  other.GetGameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), &other);
  engine.DestroyImmediate(other.GetGameObject());
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, RayThroughTheScreenCentreIsTheCamerasForward) {
  struct Case {
    Vector3 position;
    Vector3 euler;
  };
  const Case cases[] = {
      {Vector3(0), Vector3(0)},
      {Vector3(1, 2, 3), Vector3(0, 90, 0)},
      {Vector3(-4, 1, 0), Vector3(30, -45, 10)},
  };
  for (const Case& c : cases) {
    Camera& camera = MakeCamera("Camera", c.position, c.euler, "MainCamera");
    // (540, 960) is the middle of the 1080 by 1920 screen.
    const Ray ray = camera.ScreenPointToRay(Vector2(540, 960));
    const Vector3 forward = camera.GetTransform().Forward();
    ExpectNear(ray.direction, forward);
    // MakeCamera sets no near distance, so this relies on the default being 0.3.
    ExpectNear(ray.origin, c.position + forward * 0.3f);  // starts on the near plane
  }
}

TEST_F(CameraTest, ScreenCornersFollowTheVerticalFieldOfViewAndTheAspect) {
  Camera& camera = MakeCamera("Camera", Vector3(0), Vector3(0), "MainCamera");
  camera.SetFieldOfView(90);  // tan(45) = 1: the top edge is as high as it is far
  // The aspect is 0.5625, so at distance 10 the view reaches 10 up but only 5.625 to the side.
  const float aspect = 1080.0f / 1920.0f;
  ExpectNear(camera.ScreenToWorldPoint(Vector3(1080, 1920, 10)), Vector3(10 * aspect, 10, 10));
  ExpectNear(camera.ScreenToWorldPoint(Vector3(0, 0, 10)), Vector3(-10 * aspect, -10, 10));
  // Viewport positions run from 0 to 1, so this is the middle of the top edge, at height 2 for
  // distance 2.
  ExpectNear(camera.ViewportToWorldPoint(Vector3(0.5f, 1, 2)), Vector3(0, 2, 2));
  // Screen origin at the bottom left: a point above and right of the centre is up and right.
  const Vector3 screen = camera.WorldToScreenPoint(Vector3(1, 1, 10));
  EXPECT_GT(screen.x, 540);
  EXPECT_GT(screen.y, 960);
  EXPECT_NEAR(screen.z, 10, 1e-4f);
  EXPECT_LT(camera.WorldToScreenPoint(Vector3(0, 0, -5)).z, 0);  // behind the camera
}

TEST_F(CameraTest, WorldToScreenRoundTripsAndRaysPassThroughTheProjectedPoint) {
  Screen::SetSize(1920, 1080);
  Camera& camera = MakeCamera("Camera", Vector3(2, 3, -8), Vector3(15, 20, 0), "MainCamera");
  camera.SetFieldOfView(50);
  const Vector3 points[] = {Vector3(0, 0, 0), Vector3(4, 1, 6), Vector3(-3, 5, 20)};
  for (Vector3 world : points) {
    const Vector3 screen = camera.WorldToScreenPoint(world);
    // The z of a screen point is its depth from the camera; without it x and y would fix only a
    // ray and the way back would be lost.
    ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f);
    // Compared in pixels, where values near 1920 carry a larger float error, hence the looser
    // tolerance.
    ExpectNear(camera.ViewportToScreenPoint(camera.WorldToViewportPoint(world)), screen, 1e-2f);
    const Ray ray = camera.ScreenPointToRay(screen);
    // The ray starts on the near plane rather than at the camera, but on the same line of sight,
    // so the directions still agree.
    const Vector3 toPoint = world - ray.origin;
    ExpectNear(Normalized(toPoint), ray.direction, 1e-4f);
  }
}

TEST_F(CameraTest, ATapRaycastsOntoWhatItShows) {
  Camera& camera = MakeCamera("Camera", Vector3(0, 1, -10), Vector3(0), "MainCamera");
  GameObject& target = engine.CreateObject("Target");
  target.GetTransform().SetPosition(Vector3(2, 1, 0));
  target.AddComponent<BoxCollider>();
  // The default box reaches half a unit from its centre, so the face towards the camera lies at z
  // = -0.5, and the ray must hit exactly there.
  const Vector3 screen = camera.WorldToScreenPoint(Vector3(2, 1, -0.5f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(camera.ScreenPointToRay(screen), hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Target");
  ExpectNear(hit.point, Vector3(2, 1, -0.5f), 1e-3f);
}

}  // namespace
}  // namespace rs
