/*
 * Tints the enemy's meshes for a moment when a hit begins. Awake records every mesh with its own
 * colour, Update polls the enemy and compares with the last frame, and SetFlash writes either the
 * blend or the recorded colour. flashLeft_ is the shared state: above zero it means the tint is
 * on.
 */
#include "game/feedback/HitFlash.h"

#include <algorithm>

#include "framework/services/SoundManager.h"
#include "game/combat/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/routines/Clock.h"

namespace rs {

void HitFlash::Reflect(FieldList<HitFlash>& f) {
  f.Field("flashColor", &HitFlash::flashColor);
  f.Field("flashAmount", &HitFlash::flashAmount);
  f.Field("flashTime", &HitFlash::flashTime);
  f.Field("hitAudio", &HitFlash::hitAudio);
}

void HitFlash::Awake() {
  if (Enemy* enemy = GetGameObject().GetComponent<Enemy>()) enemy_ = Handle<Enemy>(*enemy);
  std::vector<MeshRenderer*> found;
  GetGameObject().GetComponentsInChildren(found, true);
  meshes_.reserve(found.size());
  for (MeshRenderer* mesh : found)
    meshes_.push_back({Handle<MeshRenderer>(*mesh), mesh->GetColor()});
}

void HitFlash::Update() {
  const Enemy* enemy = enemy_.Get();
  const bool hit = enemy && enemy->IsHit();
  // Only the change from not hit to hit starts a flash; an enemy that stays hit for many frames
  // flashes and sounds once.
  if (hit && !wasHit_) {
    flashLeft_ = flashTime;
    SetFlash(true);
    AudioSource* audio = hitAudio.Get();
    if (audio && audio->IsActiveAndEnabled() && !SoundManager::Mute()) audio->Play();
  } else if (flashLeft_ > 0) {
    flashLeft_ -= Time().DeltaTime();
    // A reset (not hit any more) ends the flash at once.
    if (flashLeft_ <= 0 || !hit) {
      flashLeft_ = 0;
      SetFlash(false);
    }
  }
  wasHit_ = hit;
}

void HitFlash::OnDisable() {
  // Colours are written back only during a flash, so disabling at other times leaves the meshes
  // untouched.
  if (flashLeft_ > 0) SetFlash(false);
  flashLeft_ = 0;
}

void HitFlash::SetFlash(bool on) {
  const float amount = std::clamp(flashAmount, 0.0f, 1.0f);
  for (const Tinted& t : meshes_) {
    MeshRenderer* mesh = t.mesh.Get();
    if (!mesh) continue;
    Color c = t.own;
    if (on) {
      // The blend starts from the recorded colour, not the current one, so repeated flashes don't
      // add up. With amount 0.75, a red of 0.2 goes to 0.2 + 0.8 * 0.75 = 0.8 under white. Alpha
      // keeps its own value.
      c.r += (flashColor.r - c.r) * amount;
      c.g += (flashColor.g - c.g) * amount;
      c.b += (flashColor.b - c.b) * amount;
    }
    mesh->SetColor(c);
  }
}

}  // namespace rs
