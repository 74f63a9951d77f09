/*
 * Plays the visual side of a death. Start subscribes OnPlayerDie to a single source, and each call
 * kicks the camera and refills edgeLeft_, which Update counts down and turns into the edge's alpha
 * until it reaches zero.
 */
#include "game/feedback/DeathFeedback.h"

#include "game/combat/Player.h"
#include "game/flow/MainScene.h"
#include "platform/core/GameObject.h"
#include "platform/routines/Clock.h"

namespace rs {

void DeathFeedback::Reflect(FieldList<DeathFeedback>& f) {
  f.Field("player", &DeathFeedback::player);
  f.Field("cameraShake", &DeathFeedback::cameraShake);
  f.Field("edge", &DeathFeedback::edge);
  f.Field("edgeTime", &DeathFeedback::edgeTime);
}

void DeathFeedback::Awake() {
  if (CanvasGroup* group = edge.Get()) group->SetAlpha(0);
}

void DeathFeedback::Start() {
  if (MainScene* scene = MainScene::Instance())
    scene->RunLostAction.Add(*this, [this] { OnPlayerDie(); });
  else if (Player* p = player.Get())
    p->DieAction.Add(*this, [this] { OnPlayerDie(); });
}

void DeathFeedback::OnPlayerDie() {
  if (TransformKick* shake = cameraShake.Get()) shake->Play();
  edgeLeft_ = edgeTime;
  if (CanvasGroup* group = edge.Get()) group->SetAlpha(edgeTime > 0 ? 1.0f : 0.0f);
}

void DeathFeedback::Update() {
  // edgeLeft_ rises above zero only from a positive edgeTime, so this return also keeps the
  // division below away from zero.
  if (edgeLeft_ <= 0) return;
  edgeLeft_ -= Time().DeltaTime();
  if (edgeLeft_ < 0) edgeLeft_ = 0;
  // Eased out: bright at once, then fading faster toward the end.
  const float left = edgeLeft_ / edgeTime;
  // Halfway through, left is 0.5 and the alpha is still 0.5 * 1.5 = 0.75.
  if (CanvasGroup* group = edge.Get()) group->SetAlpha(left * (2 - left));
}

}  // namespace rs
