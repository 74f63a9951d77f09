// Shot and hit feedback: what it shows, and that it leaves the game's own state alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/services/ObjectManager.h"
#include "framework/services/PlayerPrefsManager.h"
#include "framework/ui/LogoScreen.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/feedback/HitFlash.h"
#include "game/feedback/Tracer.h"
#include "game/feedback/TransformKick.h"
#include "game/flow/AutoPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/device/Screen.h"
#include "platform/input/InputState.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "tests/game/GameScenes.h"

namespace rs {
namespace {

using nlohmann::json;
using test::LoadScene;

constexpr float kDt = 1.0f / 60.0f;

// --- A kick on its own ------------------------------------------------------------------------

struct KickCase {
  const char* name;
  json fields;
};
void PrintTo(const KickCase& c, std::ostream* os) { *os << c.name; }

class TransformKickTest : public ::testing::TestWithParam<KickCase> {};

// Drawn frames see the push; every frame ends on the exact pose it began with, so whatever the
// next frame reads is untouched. The push fades to nothing within its duration.
TEST_P(TransformKickTest, PushesOnlyWhatIsDrawnAndFadesOut) {
  Engine engine;
  json kick = {{"type", "TransformKick"}};
  kick.update(GetParam().fields);
  const json scene = {
      {"objects",
       {{{"name", "Gun"},
         {"transform", {{"position", {0.25, -0.35, 0.5}}, {"rotation", {10, 0, 0}}}},
         {"components", {kick}}}}}};
  LoadScene(engine, scene);
  engine.Step(kDt);
  Transform& gun = engine.Find("Gun")->GetTransform();
  const Vector3 position = gun.LocalPosition();
  const Quaternion rotation = gun.LocalRotation();
  std::vector<float> drawnOffsets;
  engine.onDraw = [&] { drawnOffsets.push_back(Magnitude(gun.LocalPosition() - position)); };
  gun.GetGameObject().GetComponent<TransformKick>()->Play();
  for (int i = 0; i < 40; ++i) {
    engine.Step(kDt);
    EXPECT_EQ(gun.LocalPosition(), position) << "frame " << i;
    EXPECT_EQ(gun.LocalRotation(), rotation) << "frame " << i;
  }
  EXPECT_GT(drawnOffsets.front(), 0.01f);
  EXPECT_EQ(drawnOffsets.back(), 0.0f);
  EXPECT_FALSE(gun.GetGameObject().GetComponent<TransformKick>()->Playing());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TransformKickTest,
    ::testing::Values(
        KickCase{"Recoil", {{"offset", {0, 0, -0.07}}, {"angles", {-9, 0, 0}}, {"duration", 0.14}}},
        KickCase{"Shake", {{"offset", {0.07, 0.06, 0}}, {"duration", 0.5}, {"frequency", 17}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Tracer and dust on their own -------------------------------------------------------------

TEST(TracerTest, StretchesBackToTheMuzzleUpToItsLongestAndReturnsToThePool) {
  Engine engine;
  const json scene = {
      {"objects",
       {{{"name", "Pool"}, {"components", {{{"type", "ObjectManager"}}}}},
        {{"name", "Bullet"},
         {"transform", {{"position", {0, 1, 0}}, {"scale", {0.06, 0.06, 0.06}}}}},
        {{"name", "Tracer"},
         {"components",
          {{{"type", "MeshRenderer"}},
           {{"type", "Tracer"}, {"maxLength", 3}, {"minLength", 0.05}, {"width", 0.03}}}}}}}};
  LoadScene(engine, scene);
  Transform& bullet = engine.Find("Bullet")->GetTransform();
  Transform& tracer = engine.Find("Tracer")->GetTransform();
  const MeshRenderer& mesh = *tracer.GetGameObject().GetComponent<MeshRenderer>();
  tracer.GetGameObject().GetComponent<Tracer>()->Follow(bullet);
  engine.Step(kDt);
  EXPECT_FALSE(mesh.Enabled()) << "nothing to draw before the bullet moves";
  for (float flown : {1.0f, 2.5f, 6.0f}) {
    bullet.SetPosition(Vector3(0, 1, flown));
    engine.Step(kDt);
    const float length = std::min(flown, 3.0f);
    EXPECT_TRUE(mesh.Enabled());
    EXPECT_NEAR(tracer.LossyScale().z, length, 1e-4f) << flown;
    EXPECT_NEAR(tracer.LossyScale().x, 0.03f, 1e-5f);
    EXPECT_NEAR(tracer.Position().z, flown - length / 2, 1e-4f) << "ends at the bullet";
  }
  bullet.GetGameObject().SetActive(false);  // spent
  engine.Step(kDt);
  EXPECT_FALSE(tracer.GetGameObject().ActiveSelf());
  EXPECT_EQ(ObjectManager::objectPool().at("Tracer").Instaces->size(), 1u);
}

TEST(ImpactDustTest, BurstsOnSceneryButNotOnABody) {
  Engine engine;
  auto dust = [](const std::string& name) {
    return json{{"name", name},
                {"active", false},
                {"components",
                 {{{"type", "ParticleSystem"}, {"burstCount", 0}},
                  {{"type", "ImpactDust"}, {"count", 8}}}}};
  };
  const json scene = {
      {"objects",
       {dust("OnWall"),
        {{"name", "Body"}, {"components", {{{"type", "Unit"}}}}, {"children", {dust("OnBody")}}}}}};
  LoadScene(engine, scene);
  engine.Step(kDt);
  for (const char* path : {"OnWall", "Body/OnBody"}) engine.Find(path)->SetActive(true);
  EXPECT_EQ(engine.Find("OnWall")->GetComponent<ParticleSystem>()->ParticleCount(), 8);
  EXPECT_EQ(engine.Find("Body/OnBody")->GetComponent<ParticleSystem>()->ParticleCount(), 0);
}

// --- On the default stage ---------------------------------------------------------------------

/// The default stage stepped in-process at 1/60 s, presses given by frame, its trace kept.
class StageFeedback {
 public:
  explicit StageFeedback(bool shake = true) {
    PrepareStage();
    Trace::SetSink([this](const std::string& line) { trace.push_back(line); });
    LoadStage(engine, StageScene::Default(test::GameAssets()));
    if (!shake) Head().GetGameObject().GetComponent<TransformKick>()->SetEnabled(false);
  }
  ~StageFeedback() { Trace::SetSink(nullptr); }

  Transform& Head() { return engine.Find("MainScene/World/Player/Head")->GetTransform(); }
  void Frame(bool autoplay = false) {
    InputState::BeginFrame();
    if (release) InputState::PointerUp(*release), release.reset();
    if (autoplay) autoPlayer.BeforeFrame(engine, false);
    engine.Step(kDt);
  }
  void Tap(Vector2 at) {
    InputState::BeginFrame();
    if (release) InputState::PointerUp(*release);
    InputState::PointerDown(at);
    release = at;
    engine.Step(kDt);
  }
  void PastLogo() {
    for (int i = 0; i < 300 && LogoScreen::Active(); ++i) Frame();
  }
  int Count(const std::string& ev) const {
    int n = 0;
    for (const std::string& line : trace)
      n += line.find("\"ev\":\"" + ev + "\"") != std::string::npos;
    return n;
  }

  Engine engine;
  AutoPlayer autoPlayer;
  std::vector<std::string> trace;
  std::optional<Vector2> release;
};

// The camera's shake at a death is drawn, but the presses made while it shakes cast the same
// rays: the whole trace, shots on the lose screen included, is the one of a run without it.
TEST(CameraShakeTest, LeavesTheTraceOfALostRunIdentical) {
  auto play = [](bool shake, int* shakenDraws) {
    StageFeedback stage(shake);
    const Vector3 rest = stage.Head().LocalPosition();
    stage.engine.onDraw = [&] { *shakenDraws += stage.Head().LocalPosition() != rest; };
    stage.PastLogo();
    stage.Tap(Vector2(540, 960));
    for (int i = 0; i < 1500 && stage.Count("player_die") == 0; ++i) stage.Frame();
    EXPECT_EQ(stage.Count("player_die"), 1);
    for (int i = 0; i < 30; ++i) {
      if (i % 5 == 0)
        stage.Tap(Vector2(300.0f + 40.0f * i, 700.0f + 25.0f * i));
      else
        stage.Frame();
    }
    EXPECT_GE(stage.Count("shot"), 4);
    return stage.trace;
  };
  int shaken = 0, still = 0;
  const std::vector<std::string> withShake = play(true, &shaken);
  const std::vector<std::string> withoutShake = play(false, &still);
  EXPECT_GT(shaken, 20) << "the camera shook where it was drawn";
  EXPECT_EQ(still, 0);
  EXPECT_EQ(withShake, withoutShake);
}

// Each shot flashes at the muzzle of the hand that fired, in the frame of the shot, kicks that
// hand's gun for the drawing only and sounds, unless the user switched sound off.
TEST(ShotFeedbackTest, FlashesAndKicksTheHandThatFired) {
  StageFeedback stage;
  const std::string hands = "MainScene/World/Player/Head/Hands/";
  auto flash = [&](const char* side) {
    return stage.engine.Find(hands + side + "Gun/Pistol/Muzzle/MuzzleFlash")
        ->GetComponent<ParticleSystem>()
        ->ParticleCount();
  };
  Transform& leftGun = stage.engine.Find(hands + "LeftGun")->GetTransform();
  Transform& rightGun = stage.engine.Find(hands + "RightGun")->GetTransform();
  stage.PastLogo();
  // The press that starts the run fires too, and its flash outlives the player's reset.
  stage.Tap(Vector2(540, 960));
  EXPECT_EQ(flash("Left"), 5);
  for (int i = 0; i < 100; ++i) stage.Frame();  // that shot's bullet is spent
  const int before = stage.Count("shot");
  Vector3 leftDrawn{}, rightDrawn{};
  Vector3 leftRest{}, rightRest{};
  stage.engine.onDraw = [&] {
    leftDrawn = leftGun.LocalPosition(), rightDrawn = rightGun.LocalPosition();
  };
  stage.engine.onFrameBegin = [&] {
    leftRest = leftGun.LocalPosition(), rightRest = rightGun.LocalPosition();
  };
  stage.Tap(Vector2(540, 960));
  ASSERT_EQ(stage.Count("shot"), before + 1);
  EXPECT_EQ(flash("Left"), 5);
  EXPECT_EQ(flash("Right"), 0);
  EXPECT_LT(leftDrawn.z, leftRest.z) << "kicked back";
  EXPECT_EQ(rightDrawn, rightRest);
  auto flyingTracers = [&] {
    std::vector<Tracer*> tracers;
    if (GameObject* holder = stage.engine.Find("Pool/Tracer"))
      holder->GetComponentsInChildren(tracers);  // active ones only
    return tracers.size();
  };
  for (int i = 0; i < 3; ++i) stage.Frame();
  EXPECT_EQ(flyingTracers(), 1u) << "a pooled streak follows the bullet";
  for (int i = 0; i < 7; ++i) stage.Frame();
  EXPECT_EQ(flash("Left"), 0) << "a flash is brief";
  stage.Tap(Vector2(540, 960));
  ASSERT_EQ(stage.Count("shot"), before + 2);
  EXPECT_EQ(flash("Right"), 5);
  EXPECT_LT(rightDrawn.z, rightRest.z);
  AudioSource& sound =
      *stage.engine.Find("MainScene/World/Player/ShotAudio")->GetComponent<AudioSource>();
  EXPECT_TRUE(sound.IsPlaying());
  for (int i = 0; i < 120; ++i) stage.Frame();
  EXPECT_EQ(flyingTracers(), 0u) << "back in the pool once the bullets are spent";
  EXPECT_FALSE(sound.IsPlaying());
  {
    Engine::Scope scope(stage.engine);
    PlayerPrefsManager::SetSoundState(false);
  }
  stage.Tap(Vector2(540, 960));
  ASSERT_EQ(stage.Count("shot"), before + 3);
  EXPECT_FALSE(sound.IsPlaying());
}

// The streak of a shot leaves the drawn barrel, not the shoot point beside it, and bends into the
// bullet's own line, which it ends on once the bullet has flown its join distance. The bullet
// itself flies from the shoot point, so shots land where they always did.
TEST(ShotFeedbackTest, TheStreakLeavesTheDrawnBarrelAndEndsOnTheBullet) {
  StageFeedback stage;
  const std::string hands = "MainScene/World/Player/Head/Hands/";
  Transform& muzzle = stage.engine.Find(hands + "LeftGun/Pistol/Muzzle")->GetTransform();
  Transform& shootPoint = stage.engine.Find(hands + "ShootPointLeft")->GetTransform();
  stage.PastLogo();
  // Read as the shot is fired: the shot tilts the hands first.
  Vector3 muzzleAtShot{}, shootPointAtShot{};
  Player& player = *stage.engine.Find("MainScene/World/Player")->GetComponent<Player>();
  player.ShotAction.Add(player, [&](bool) {
    muzzleAtShot = muzzle.Position(), shootPointAtShot = shootPoint.Position();
  });
  InputState::BeginFrame();
  InputState::PointerDown(Vector2(540, 960));
  stage.engine.Step(kDt);
  ASSERT_EQ(stage.Count("shot"), 1);
  ASSERT_GT(Distance(muzzleAtShot, shootPointAtShot), 0.1f) << "the barrel is beside the point";
  Tracer* streak = nullptr;
  const Transform* bullet = nullptr;
  auto ends = [&] {
    const Transform& t = streak->GetTransform();
    const Vector3 half = t.Rotation() * Vector3(0, 0, t.LossyScale().z * 0.5f);
    return std::pair{t.Position() - half, t.Position() + half};
  };
  for (int i = 0; i < 2; ++i) {
    InputState::BeginFrame();
    stage.engine.Step(kDt);
  }
  std::vector<Tracer*> tracers;
  stage.engine.Find("Pool/Tracer")->GetComponentsInChildren(tracers);
  ASSERT_EQ(tracers.size(), 1u);
  streak = tracers.front();
  const GameObject* fired = stage.engine.Find("Bullet(Clone)");
  ASSERT_NE(fired, nullptr);
  bullet = &fired->GetTransform();
  EXPECT_LT(Distance(ends().first, muzzleAtShot), 1e-3f) << "starts at the barrel";
  // Past the join distance the streak ends on the bullet.
  for (int i = 0; i < 6; ++i) {
    InputState::BeginFrame();
    stage.engine.Step(kDt);
  }
  ASSERT_GT(Distance(bullet->Position(), shootPointAtShot), streak->joinDistance);
  EXPECT_LT(Distance(ends().second, bullet->Position()), 1e-3f);
}

// A hit tints every mesh of the enemy for a moment; the authored colours come back after it.
TEST(HitFlashTest, TintsTheHitEnemyThenRestoresItsColours) {
  StageFeedback stage;
  std::vector<Enemy*> enemies;
  stage.engine.Find("MainScene/World/Stage")->GetComponentsInChildren(enemies, true);
  std::vector<std::pair<MeshRenderer*, Color>> authored;
  auto meshesOf = [](Enemy& e) {
    std::vector<MeshRenderer*> meshes;
    e.GetGameObject().GetComponentsInChildren(meshes, true);
    return meshes;
  };
  for (int i = 0; i < 3000 && stage.Count("hit") == 0; ++i) {
    if (i == 1)
      for (Enemy* e : enemies)
        for (MeshRenderer* m : meshesOf(*e)) authored.emplace_back(m, m->GetColor());
    stage.Frame(true);
  }
  ASSERT_EQ(stage.Count("hit"), 1);
  Enemy* hit = nullptr;
  for (Enemy* e : enemies)
    if (e->IsHit()) hit = e;
  ASSERT_NE(hit, nullptr);
  const std::vector<MeshRenderer*> hitMeshes = meshesOf(*hit);
  ASSERT_FALSE(hitMeshes.empty());
  auto isHitMesh = [&](MeshRenderer* m) {
    return std::find(hitMeshes.begin(), hitMeshes.end(), m) != hitMeshes.end();
  };
  stage.Frame();
  EXPECT_TRUE(hit->GetGameObject().GetComponent<HitFlash>()->Flashing());
  EXPECT_TRUE(hit->GetGameObject().FindChild("HitAudio")->GetComponent<AudioSource>()->IsPlaying());
  for (auto& [mesh, color] : authored) {
    if (isHitMesh(mesh))
      EXPECT_NE(mesh->GetColor(), color) << mesh->GetGameObject().Path();
    else
      EXPECT_EQ(mesh->GetColor(), color) << mesh->GetGameObject().Path();
  }
  for (int i = 0; i < 15; ++i) stage.Frame();
  EXPECT_FALSE(hit->GetGameObject().GetComponent<HitFlash>()->Flashing());
  for (auto& [mesh, color] : authored)
    EXPECT_EQ(mesh->GetColor(), color) << mesh->GetGameObject().Path();
}

}  // namespace
}  // namespace rs
