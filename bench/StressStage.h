#pragma once
// The generated stress stage the game benchmark and the web timing harness step: copies of the
// stage's enemy template riding paths, with bullets in flight.
#include <filesystem>
#include <vector>

#include "framework/services/ObjectManager.h"
#include "game/StageBringUp.h"
#include "game/combat/Bullet.h"
#include "game/combat/Enemy.h"
#include "game/units/UnitPath.h"
#include "game/units/UnitPathPoint.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace rs::bench {

constexpr float kStressDt = 1.0f / 60.0f;

inline std::filesystem::path StressAssets() {
  return std::filesystem::path(RS_SOURCE_DIR) / "assets";
}

/// `enemyCount` copies of the stage's enemy template, each riding its own long path, and 50
/// bullets that fly through empty space above them for as long as the benchmark runs.
struct StressStage {
  static constexpr int kBullets = 50;
  // Longer than any run of the benchmark rides (3.5 units a second: 8 simulated hours), so every
  // enemy is still on its way in the last frame measured and the frames cost the same throughout.
  static constexpr float kPathLength = 100000.0f;

  explicit StressStage(int enemyCount) {
    RegisterStageComponents();
    engine.CreateObject("Pool").AddComponent<ObjectManager>();
    auto enemyTemplate = SceneLoader::LoadTemplateFile(
        engine, StressAssets() / "scenes/templates/enemy.json", StressAssets());
    for (int i = 0; i < enemyCount; ++i) {
      auto enemy = engine.CloneDetached(*enemyTemplate, "");
      const Vector3 start(static_cast<float>(i % 40) * 3.0f, 0, static_cast<float>(i / 40) * 3.0f);
      enemy->GetTransform().SetPosition(start);
      GameObject& path =
          engine.AddToScene(engine.CreateDetached("OwnPath"), &enemy->GetTransform());
      for (int p = 0; p < 2; ++p) {
        GameObject& point = engine.AddToScene(engine.CreateDetached("P"), &path.GetTransform());
        point.GetTransform().SetLocalPosition({0, 0, p * kPathLength});
        point.AddComponent<UnitPathPoint>();
      }
      path.AddComponent<UnitPath>();
      enemies.push_back(engine.AddToScene(std::move(enemy)).GetComponent<Enemy>());
    }
    auto bulletTree = engine.CreateDetached("Bullet");
    auto& bullet = bulletTree->AddComponent<Bullet>();
    bullet.speed = 70;
    bullet.lifeDuration = 1e9f;
    bulletTemplate = &engine.AddTemplate(std::move(bulletTree));
    engine.Step(kStressDt);  // every enemy takes its path in its first-frame step
    for (Enemy* e : enemies) e->Play();
    for (int i = 0; i < kBullets; ++i) {
      auto copy = engine.CloneDetached(*bulletTemplate);
      copy->SetActive(false);
      GameObject& shot = engine.AddToScene(std::move(copy));
      shot.GetComponent<Bullet>()->Direction = Vector3(0, 1, 0.2f);
      shot.GetTransform().SetPosition({static_cast<float>(i) * 2.0f, 5, 0});
      shot.SetActive(true);
    }
    for (int i = 0; i < 60; ++i) engine.Step(kStressDt);
  }
  Engine engine;
  std::vector<Enemy*> enemies;
  GameObject* bulletTemplate = nullptr;
};

}  // namespace rs::bench
