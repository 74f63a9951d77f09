#include "game/flow/SceneCheck.h"

#include "game/GameComponents.h"
#include "game/combat/Bullet.h"
#include "game/combat/CollisionDetector.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/flow/Stage.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"

namespace rs {
namespace {

class Checker {
 public:
  void Visit(const GameObject& object) {
    for (const auto& c : object.Components()) CheckComponent(object, *c);
    for (const auto& child : object.Children()) Visit(*child);
  }
  std::vector<std::string> findings;

 private:
  void Report(const GameObject& object, const std::string& what) {
    findings.push_back(object.Path() + ": " + what);
  }

  void CheckComponent(const GameObject& object, Component& c) {
    if (auto* stage = dynamic_cast<Stage*>(&c); stage && !stage->Path())
      Report(object, "stage has no direct child \"PlayerPath\" with a UnitPath");
    if (auto* path = dynamic_cast<UnitPath*>(&c); path && path->Points().empty())
      Report(object, "path has no points");
    if (auto* enemy = dynamic_cast<Enemy*>(&c)) CheckEnemy(object, *enemy);
    if (auto* player = dynamic_cast<Player*>(&c)) CheckBulletTemplate(object, player);
    if (IsGameComponentType(c.Type())) CheckReferences(object, c);
  }

  void CheckEnemy(const GameObject& object, const Enemy&) {
    if (!object.GetComponentInChildren<UnitPath>()) Report(object, "enemy has no path below it");
    bool detectorBelow = false;
    for (const auto& child : object.Children())
      if (child->GetComponentInChildren<CollisionDetector>(true)) detectorBelow = true;
    if (!detectorBelow) Report(object, "enemy has no wall detector below its own object");
  }

  void CheckBulletTemplate(const GameObject& object, const Player* player) {
    const GameObject* bullet = player->BulletTemplate();
    if (!bullet) return;  // reported as an unset reference
    const Bullet* b = bullet->GetComponent<Bullet>();
    if (!b) {
      Report(object, "bullet template \"" + bullet->Name() + "\" has no Bullet");
      return;
    }
    const GameObject* impact = b->impactParticle.Get();
    if (impact && !impact->GetComponentInChildren<ParticleSystem>(true))
      Report(object, "impact template \"" + impact->Name() + "\" has no ParticleSystem");
  }

  void CheckReferences(const GameObject& object, Component& c) {
    const ComponentType& type = *c.Type();
    std::vector<std::string> unset;
    for (const FieldInfo& field : *type.fields)
      field.findUnset(type.constSelf(c), field.name, unset);
    for (const auto& path : unset) Report(object, type.name + "." + path + " is not set");
  }
};

}  // namespace

std::vector<std::string> CheckScene(const Engine& engine) {
  Checker checker;
  for (const auto& root : engine.Roots()) checker.Visit(*root);
  return checker.findings;
}

}  // namespace rs
