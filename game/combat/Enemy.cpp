/*
 * Takes an enemy from its path's end through attacks to its death, mostly in coroutines. OnPathEnd
 * starts an endless attack loop; Hit stops it and starts a short knockback that ends in DieOnce,
 * unless a wall report comes first and finishes the enemy there. The flags isHit and pinned gate
 * these steps until Init clears them.
 */
#include "game/combat/Enemy.h"

#include "framework/services/BehaviourExtensions.h"
#include "framework/services/SoundManager.h"
#include "framework/services/TimeExtensions.h"
#include "platform/core/Engine.h"
#include "platform/math/Vector.h"

namespace rs {

void Enemy::Reflect(FieldList<Enemy>& f) {
  f.Base<Unit>();
  f.Field("startAttackDelay", &Enemy::startAttackDelay);
  f.Field("attackInterval", &Enemy::attackInterval);
}

void Enemy::Awake() {
  Unit::Awake();
  wallDetector = GetGameObject().GetComponentInChildren<CollisionDetector>();
  if (CollisionDetector* detector = wallDetector.Get())
    detector->OnDetectCollision.Add(*this, [this](GameObject& other) { OnDetectWall(other); });
}

void Enemy::Start() {
  if (UnitPath* own = GetGameObject().GetComponentInChildren<UnitPath>()) SetPath(*own);
}

void Enemy::Init() {
  Unit::Init();
  isHit = false;
  pinned = false;
  if (CollisionDetector* detector = wallDetector.Get()) detector->GetGameObject().SetActive(false);
}

void Enemy::OnPathEnd() { StartCoroutine(StartAttackRoutine()); }

bool Enemy::Hit(Vector3 direction) {
  if (isHit) return false;
  // Ends the attack loop; it has to precede the start of DeathRoutine, which it would otherwise
  // stop as well.
  StopAllCoroutines();
  GetTransform().LookAt(GetTransform().Position() - direction);
  isHit = true;
  HitAction.Invoke();
  StartCoroutine(DeathRoutine(direction));
  return true;
}

Routine Enemy::DeathRoutine(Vector3 direction) {
  float curTime = 0;
  const float maxTime = 0.1f;
  Vector3 initMoveVelocity = Normalized(direction) * 5.0f;
  // Flattened after scaling, so a steep shot pushes less: direction (0, -0.6, 0.8) gives (0, 0,
  // 4).
  initMoveVelocity.y = 0;
  Vector3 moveVelocity = initMoveVelocity;
  while (curTime < maxTime) {
    GetTransform().Translate(moveVelocity * Time().DeltaTime(), Space::World);
    // The faded speed applies from the next pass: with 0.05 s frames a level shot moves the enemy
    // 0.25 twice, then the loop ends.
    moveVelocity = Lerp(initMoveVelocity, Vector3(0, 0, 0), curTime / maxTime);
    co_yield nullptr;
    curTime += Time().DeltaTime();
  }
  PlayAnimation("Death");
  DieOnce();
}

void Enemy::DieOnce() {
  // Read before Die, since afterwards a first death could not be told from a repeated one.
  const bool wasAlive = IsAlive();
  Die();
  if (wasAlive) KilledAction.Invoke();
}

void Enemy::OnDetectWall(GameObject& other) {
  // The detector reports every frame while it touches; the first report pins the enemy, later
  // ones change nothing, so its death (and the impact release it triggers) is raised once.
  if (!isHit || pinned) return;
  pinned = true;
  // Cancels a running knockback, which would otherwise keep moving the enemy and call DieOnce
  // again.
  StopAllCoroutines();
  Transform* parent = &other.GetTransform();
  if (other.Name().find("Wall") != std::string::npos) parent = parent->Parent();
  GetTransform().SetParent(parent, true);
  SoundManager::PlayOneShot(SoundType::Wall);
  DieOnce();
}

Routine Enemy::StartAttackRoutine() {
  if (startAttackDelay != 0) co_yield TimeExtensions::WaitSeconds(startAttackDelay);
  while (true) {
    PlayAnimation("Attack");
    BehaviourExtensions::DelayExecute(
        *this, 0.5f, [this] { AttackLandAction.Invoke(); }, false);
    // With a 2 s interval and no start delay, attacks begin at 0, 2 and 4 s and land at 0.5, 2.5
    // and 4.5 s.
    co_yield TimeExtensions::WaitSeconds(attackInterval);
  }
}

void Hostage::Init() {
  GetGameObject().SetActive(false);
  GetGameObject().SetActive(true);
}

void Hostage::Play() {
  ActivateAction.Invoke();
  if (Animator* a = animator.Get()) a->SetTrigger("Completed");
}

}  // namespace rs
