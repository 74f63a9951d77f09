#include "game/feedback/ShotFeedback.h"

#include "framework/services/SoundManager.h"
#include "game/combat/Player.h"
#include "platform/core/GameObject.h"

namespace rs {

void ShotFeedback::Reflect(FieldList<ShotFeedback>& f) {
  f.Field("flashLeft", &ShotFeedback::flashLeft);
  f.Field("flashRight", &ShotFeedback::flashRight);
  f.Field("recoilLeft", &ShotFeedback::recoilLeft);
  f.Field("recoilRight", &ShotFeedback::recoilRight);
  f.Count("flashParticles", &ShotFeedback::flashParticles, ParticleSystem::kMaxBurstCount);
  f.Field("shotAudio", &ShotFeedback::shotAudio);
}

void ShotFeedback::Awake() {
  if (Player* player = GetGameObject().GetComponent<Player>())
    player->ShotAction.Add(*this, [this](bool rightHand) { OnShot(rightHand); });
}

void ShotFeedback::OnShot(bool rightHand) {
  if (ParticleSystem* flash = (rightHand ? flashRight : flashLeft).Get())
    flash->Emit(flashParticles);
  if (TransformKick* recoil = (rightHand ? recoilRight : recoilLeft).Get()) recoil->Play();
  AudioSource* audio = shotAudio.Get();
  if (audio && audio->IsActiveAndEnabled() && !SoundManager::Mute()) audio->Play();
}

}  // namespace rs
