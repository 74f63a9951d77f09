/*
 * Answers each shot in two stages. The player's ShotAction reaches OnShot, which marks the hand
 * and launches the tracer straight away, while LateUpdate later turns the marks into flashes,
 * recoil and sound and clears them. The tracer cannot wait, since LastBullet would by then name a
 * later bullet if two shots fell in one frame.
 */
#include "game/feedback/ShotFeedback.h"

#include "framework/services/ObjectManager.h"
#include "framework/services/SoundManager.h"
#include "game/combat/Player.h"
#include "game/feedback/Tracer.h"
#include "platform/core/GameObject.h"

namespace rs {

void ShotFeedback::Reflect(FieldList<ShotFeedback>& f) {
  f.Field("flashLeft", &ShotFeedback::flashLeft);
  f.Field("flashRight", &ShotFeedback::flashRight);
  f.Field("recoilLeft", &ShotFeedback::recoilLeft);
  f.Field("recoilRight", &ShotFeedback::recoilRight);
  f.Field("muzzleLeft", &ShotFeedback::muzzleLeft);
  f.Field("muzzleRight", &ShotFeedback::muzzleRight);
  f.Count("flashParticles", &ShotFeedback::flashParticles, ParticleSystem::kMaxBurstCount);
  f.Field("tracer", &ShotFeedback::tracer);
  f.Field("shotAudio", &ShotFeedback::shotAudio);
}

void ShotFeedback::Awake() {
  player_ = GetGameObject().GetComponent<Player>();
  if (Player* player = player_.Get())
    player->ShotAction.Add(*this, [this](bool rightHand) { OnShot(rightHand); });
}

void ShotFeedback::SpawnTracer(bool rightHand) {
  GameObject* prefab = tracer.Get();
  const Player* player = player_.Get();
  Bullet* bullet = player ? player->LastBullet() : nullptr;
  // Checked before Pull, so no streak is taken from the pool without a bullet to follow.
  if (!prefab || !bullet || !ObjectManager::Instance()) return;
  GameObject& streak = ObjectManager::Pull(*prefab);
  Transform& flight = bullet->GetTransform();
  const Transform* muzzle = (rightHand ? muzzleRight : muzzleLeft).Get();
  // Follow comes before activation because a Tracer that finds no live bullet in its LateUpdate
  // returns itself to the pool.
  if (Tracer* t = streak.GetComponent<Tracer>())
    t->Follow(flight, muzzle ? muzzle->Position() : flight.Position());
  streak.SetActive(true);
}

void ShotFeedback::OnShot(bool rightHand) {
  (rightHand ? firedRight_ : firedLeft_) = true;
  // The bullet is the one just fired only now.
  SpawnTracer(rightHand);
}

void ShotFeedback::LateUpdate() {
  if (!firedLeft_ && !firedRight_) return;
  for (const bool right : {false, true}) {
    if (!(right ? firedRight_ : firedLeft_)) continue;
    if (ParticleSystem* flash = (right ? flashRight : flashLeft).Get()) flash->Emit(flashParticles);
    if (TransformKick* recoil = (right ? recoilRight : recoilLeft).Get()) recoil->Play();
  }
  // The marks are flags, not counters: two shots from one hand in a frame give one flash, and
  // shots from both hands share one sound.
  firedLeft_ = firedRight_ = false;
  AudioSource* audio = shotAudio.Get();
  if (audio && audio->IsActiveAndEnabled() && !SoundManager::Mute()) audio->Play();
}

}  // namespace rs
