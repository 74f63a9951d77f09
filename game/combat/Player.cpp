/*
 * Connects the user's taps to bullets and decides which units those bullets may hit. A camera
 * press reaches Shoot, which tilts the hands, launches a copy of the bullet template and binds
 * HitUnit as its hit test. HitUnit and CanLeavePoint read the same activate sets of the current
 * segment, so the enemies that hold the player at a point are the ones that can be shot there.
 */
#include "game/combat/Player.h"

#include <cmath>

#include "framework/services/BehaviourExtensions.h"
#include "framework/services/TimeExtensions.h"
#include "game/combat/Enemy.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/PortableMath.h"

namespace rs {

void Player::Reflect(FieldList<Player>& f) {
  f.Base<Unit>();
  f.Field("bullet", &Player::bullet);
  f.Field("hands", &Player::hands);
  f.Field("shootPointLeft", &Player::shootPointLeft);
  f.Field("shootPointRight", &Player::shootPointRight);
  f.Field("resetHandsDelay", &Player::resetHandsDelay);
  f.Field("resetHandsTime", &Player::resetHandsTime);
  f.Field("resetHandsCurve", &Player::resetHandsCurve);
}

bool Player::CanLeavePoint() {
  const std::vector<ActivateSet>* activateSets = SegmentActivateSets();
  if (!activateSets) return true;
  // Sets without a unit are skipped; a single living unit is enough to hold the player.
  for (const ActivateSet& set : *activateSets)
    if (set.Unit && set.Unit->IsAlive()) return false;
  return true;
}

void Player::Awake() {
  Unit::Awake();
  playerCamera = GetGameObject().GetComponentInChildren<PlayerCamera>();
  if (PlayerCamera* camera = playerCamera.Get())
    camera->TouchAction.Add(*this, [this](Vector3 target) { Shoot(target); });
}

void Player::Init() {
  Unit::Init();
  useRightHand = false;
}

void Player::OnPathEnd() { FinishAction.Invoke(); }

void Player::PlayAnimation(const std::string& name) {
  Animator* a = animator.Get();
  if (!a) return;
  if (name == "Run")
    a->SetBool("Run", true);
  else if (name == "Idle")
    a->SetBool("Run", false);
}

void Player::Shoot(Vector3 target) {
  if (Animator* a = animator.Get()) a->SetTrigger(useRightHand ? "RightHand" : "LeftHand");
  shootPoint = useRightHand ? shootPointRight : shootPointLeft;

  const Vector3 v = target - hands->Position();
  aimVector = Vector3(v.x, v.y, std::fabs(v.z));
  const float a = PortableMath::Atan2(v.y, std::fabs(v.z));
  // Degrees, never below -10: a target 45 degrees below the hands gives 45 - 30 = 15, while a
  // level one gives -30 and is raised to -10.
  handsAngle = std::max(a * -57.29578f - 30.0f, -10.0f);
  hands->SetLocalRotation(AngleAxis(handsAngle, Vector3(1, 0, 0)));

  auto copy = GetEngine().CloneDetached(*bullet);
  copy->SetActive(false);  // placed and aimed before any of it runs
  GameObject& shot = GetEngine().AddToScene(std::move(copy));
  lastBullet = shot.GetComponent<Bullet>();
  if (Bullet* b = lastBullet.Get()) {
    // Bullet::Start aims with this value, so it is set while the copy is still inactive.
    b->Direction = target - shootPoint->Position();
    b->HitUnitAction.Bind(*this, &Player::HitUnit);
  }
  shot.GetTransform().SetPosition(shootPoint->Position());
  shot.SetActive(true);
  // Kept because the flag flips before the listeners are told which hand fired.
  const bool fromRightHand = useRightHand;
  useRightHand = !useRightHand;
  // A new shot restarts the return, so the hands wait the full delay after the latest shot.
  BehaviourExtensions::RestartCoroutine(*this, resetHandsRoutine, ResetHandsRoutine());
  ShotAction.Invoke(fromRightHand);
}

bool Player::AtSegmentEnd() const {
  const UnitPath* p = path.Get();
  // The segment ends at point pathIndex + 1; with 3 points, index 2 has no such point and the
  // answer is false.
  if (!p || pathIndex + 1 >= static_cast<int>(p->Points().size())) return false;
  const UnitPathPoint* end = p->Points()[pathIndex + 1].Get();
  return end && GetTransform().Position() == end->Position();
}

bool Player::HitUnit(GameObject& hitObject, Vector3 direction) {
  const std::vector<ActivateSet>* activateSets = SegmentActivateSets();
  if (!activateSets) return false;
  Enemy* enemy = hitObject.GetComponentInParent<Enemy>();
  if (!enemy) return false;
  for (const ActivateSet& set : *activateSets) {
    if (set.Unit.Get() != enemy) continue;
    Log::Info("hit!!!!!!");
    // An enemy already hit returns false, so a second bullet is refused and flies on.
    if (enemy->Hit(direction)) return true;
  }
  return false;
}

Routine Player::ResetHandsRoutine() {
  co_yield TimeExtensions::WaitSeconds(resetHandsDelay);
  float curTime = 0;
  // Read after the wait, so the blend starts from the tilt the hands have at that moment.
  const Quaternion startRot = hands->LocalRotation();
  while (curTime < resetHandsTime) {
    const float factor = Mathf::Clamp01(resetHandsCurve.Evaluate(curTime / resetHandsTime));
    hands->SetLocalRotation(Lerp(startRot, Quaternion(1, 0, 0, 0), factor));
    co_yield nullptr;
    curTime += Time().DeltaTime();
  }
  // Ends on the rest rotation whatever the curve's last value; a resetHandsTime of 0 skips the
  // loop and its division and comes straight here.
  hands->SetLocalRotation(Quaternion(1, 0, 0, 0));
}

}  // namespace rs
