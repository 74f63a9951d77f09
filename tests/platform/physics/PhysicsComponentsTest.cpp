/*
 * Writes a scene to a temporary JSON file, loads it into an engine and checks that the authored
 * values reach the components. The checks go through behaviour where they can: a ray through the
 * camera must hit the wall's collider, and activating an object must emit its particles. The
 * component types have to be registered before the scene is loaded, since the file refers to them
 * by name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/input/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/EngineComponents.h"
#include "platform/scene/SceneLoader.h"

namespace rs {
namespace {

// The engine components of physics, camera and render data as a scene file authors them.
const char* kScene = R"({
  "format": 1,
  "objects": [
    {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 1, -10]},
     "components": [{"type": "Camera", "fieldOfView": 40, "backgroundColor": "#102030"}]},
    {"name": "Wall", "layer": 3, "transform": {"position": [0, 1, 0], "scale": [2, 2, 1]},
     "components": [{"type": "BoxCollider", "size": [1, 1, 0.5], "center": [0, 0, -0.25]},
                    {"type": "MeshRenderer", "mesh": "Cube", "color": [1, 0, 0, 1]}]},
    {"name": "Crate", "transform": {"position": [5, 3, 0]},
     "components": [{"type": "CapsuleCollider", "radius": 0.25, "height": 1, "direction": 2},
                    {"type": "Rigidbody", "mass": 2, "isKinematic": true, "useGravity": false}]},
    {"name": "Impact", "active": false,
     "components": [{"type": "ParticleSystem", "startSizeZ": 4, "burstCount": 3}]},
    {"name": "Unit", "components": [{"type": "Animator", "defaultState": "Idle",
       "states": [{"name": "Idle", "loop": true, "clip": {"length": 1, "tracks": []}}],
       "transitions": [{"from": "Any", "to": "Idle", "trigger": "Reset"}]}]}
  ]
})";

TEST(PhysicsComponentsTest, SceneFilesAuthorTheEngineComponents) {
  RegisterEngineComponents();
  const auto file = std::filesystem::path(testing::TempDir()) / "engine-components.json";
  // The temporary stream closes at the end of the statement, so the loader finds the complete
  // text.
  std::ofstream(file) << kScene;
  Engine engine;
  SceneLoader::Load(engine, file, testing::TempDir(), ApplySceneSettings);
  std::filesystem::remove(file);

  Camera* camera = Camera::Main();
  ASSERT_TRUE(camera);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 40);
  // The scene does not set the near plane, so this checks the component's default next to the
  // authored field of view.
  EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.3f);

  // The wall's face: centre z -0.25 - 0.25 of a half-depth 0.5, scale 1 in z.
  RaycastHit hit;
  // Projecting the wall's centre to the screen and back gives a ray from the camera at (0, 1, -10)
  // straight along z, so the x and y of the hit play no part. A mismatch between the two
  // conversions would tilt the ray.
  ASSERT_TRUE(Physics::Raycast(
      camera->ScreenPointToRay(camera->WorldToScreenPoint(Vector3(0, 1, 0))), hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Wall");
  EXPECT_NEAR(hit.point.z, -0.5f, 1e-4f);
  EXPECT_EQ(engine.Find("Wall")->GetComponent<MeshRenderer>()->GetColor(), (Color{1, 0, 0, 1}));

  auto* crate = engine.Find("Crate")->GetComponent<Rigidbody>();
  EXPECT_TRUE(crate->IsKinematic());
  EXPECT_FLOAT_EQ(crate->Mass(), 2);
  EXPECT_EQ(engine.Find("Crate")->GetComponent<CapsuleCollider>()->Direction(), 2);

  GameObject& impact = *engine.Find("Impact");
  // The object is authored inactive, yet Find returns it. Activating it triggers the burst, so the
  // three particles exist without an engine step.
  impact.SetActive(true);
  auto* particles = impact.GetComponent<ParticleSystem>();
  ASSERT_EQ(particles->ParticleCount(), 3);
  // Only the z size is authored in the scene, so this value must come from startSizeZ.
  EXPECT_FLOAT_EQ(particles->Particles()[0].size.z, 4);

  // The unit starts in its default state; the "Reset" trigger is not set here.
  EXPECT_EQ(engine.Find("Unit")->GetComponent<Animator>()->CurrentStateName(), "Idle");
}

}  // namespace
}  // namespace rs
