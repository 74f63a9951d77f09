#include "game/flow/SceneCheck.h"

#include <algorithm>

#include "framework/services/PublishManager.h"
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

/// References the run follows without a test: the controller's screens, the player's bullet,
/// hands and muzzles, and the end screens' "Next" (without it no second run can start).
struct RequiredReference {
  const char* type;
  const char* field;
};
constexpr RequiredReference kRequiredReferences[] = {
    {"MainUI", "mainScreen"},     {"MainUI", "playScreen"},      {"MainUI", "winScreen"},
    {"MainUI", "loseScreen"},     {"Player", "bullet"},          {"Player", "hands"},
    {"Player", "shootPointLeft"}, {"Player", "shootPointRight"}, {"WinScreen", "nextButton"},
    {"LoseScreen", "nextButton"},
};

bool Required(const std::string& type, const std::string& field) {
  for (const RequiredReference& r : kRequiredReferences)
    if (type == r.type && field == r.field) return true;
  return false;
}

/// True for an object of a stage, whose units a run waits for; an enemy elsewhere (a figure in
/// a show scene) holds no run up.
bool OnStage(const GameObject& object) { return object.GetComponentInParent<Stage>() != nullptr; }

/// True when a unit of a stage takes `path`: the stage's player path, or the path an enemy of the
/// stage finds below it.
bool Ridden(const UnitPath& path) {
  const GameObject& object = path.GetGameObject();
  if (const GameObject* parent = object.Parent())
    if (const Stage* stage = parent->GetComponent<Stage>(); stage && stage->Path() == &path)
      return true;
  const Enemy* enemy = object.GetComponentInParent<Enemy>();
  return enemy && OnStage(enemy->GetGameObject()) &&
         enemy->GetGameObject().GetComponentInChildren<UnitPath>() == &path;
}

class Checker {
 public:
  void Visit(const GameObject& object) {
    for (const auto& c : object.Components()) CheckComponent(object, *c);
    for (const auto& child : object.Children()) Visit(*child);
  }
  std::vector<SceneFinding> findings;

 private:
  void Report(const GameObject& object, const std::string& what, bool breaksRun = false,
              std::string type = {}, std::vector<std::string> fields = {}) {
    findings.push_back(
        {object.Path() + ": " + what, breaksRun, std::move(type), std::move(fields)});
  }

  void CheckComponent(const GameObject& object, Component& c) {
    if (auto* stage = dynamic_cast<Stage*>(&c); stage && !stage->Path())
      Report(object, "stage has no direct child \"PlayerPath\" with a UnitPath", true);
    if (auto* path = dynamic_cast<UnitPath*>(&c); path && path->Points().empty())
      Report(object, "path has no points", Ridden(*path));
    if (auto* publish = dynamic_cast<PublishManager*>(&c); publish && object.ActiveInHierarchy()) {
      const std::string problem = PublishManager::ReleaseFieldsProblem(
          publish->releaseYear, publish->releaseMonth, publish->releaseDay, publish->releaseHour);
      if (!problem.empty())
        Report(object, "PublishManager." + problem, true, "PublishManager",
               {"releaseYear", "releaseMonth", "releaseDay", "releaseHour"});
    }
    if (auto* enemy = dynamic_cast<Enemy*>(&c)) CheckEnemy(object, *enemy);
    if (auto* player = dynamic_cast<Player*>(&c)) CheckBulletTemplate(object, player);
    if (IsGameComponentType(c.Type())) CheckReferences(object, c);
  }

  void CheckEnemy(const GameObject& object, const Enemy&) {
    // Without a path the enemy never attacks and never lets a waiting player go on.
    if (!object.GetComponentInChildren<UnitPath>())
      Report(object, "enemy has no path below it", OnStage(object));
    bool detectorBelow = false;
    for (const auto& child : object.Children())
      if (child->GetComponentInChildren<CollisionDetector>(true)) detectorBelow = true;
    // A detector on the enemy's own object switches the enemy off at each reset; with none at
    // all the enemy is only never pinned.
    if (!detectorBelow)
      Report(object, "enemy has no wall detector below its own object",
             OnStage(object) && object.GetComponent<CollisionDetector>() != nullptr);
  }

  void CheckBulletTemplate(const GameObject& object, const Player* player) {
    const GameObject* bullet = player->BulletTemplate();
    if (!bullet) return;  // reported as an unset reference
    const Bullet* b = bullet->GetComponent<Bullet>();
    if (!b) {
      // Its shots never fly, so no enemy can be hit.
      Report(object, "bullet template \"" + bullet->Name() + "\" has no Bullet", true);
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
    for (const auto& path : unset)
      Report(object, type.name + "." + path + " is not set", Required(type.name, path), type.name,
             {path.substr(0, path.find_first_of("/["))});
  }
};

}  // namespace

std::vector<SceneFinding> CheckScene(const Engine& engine) {
  Checker checker;
  for (const auto& root : engine.Roots()) checker.Visit(*root);
  return checker.findings;
}

}  // namespace rs

namespace rs {

void RefuseUnplayableScene(const Engine& engine, const std::string& sceneFile,
                           const std::vector<FieldOverride>& overrides) {
  const std::vector<SceneFinding> findings = CheckScene(engine);
  const auto breaks = [](const SceneFinding& f) { return f.breaksRun; };
  const auto first = std::find_if(findings.begin(), findings.end(), breaks);
  if (first == findings.end()) return;
  std::string file = sceneFile;
  for (const FieldOverride& o : overrides)
    if (o.type == first->type &&
        std::find(first->fields.begin(), first->fields.end(), o.field) != first->fields.end())
      file = o.Source();
  std::string message = first->line;
  if (const auto more = std::count_if(first + 1, findings.end(), breaks); more > 0)
    message += " (and " + std::to_string(more) + " more; --check lists them)";
  throw SceneError(file, "", message);
}

}  // namespace rs
