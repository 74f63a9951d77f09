#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

class Enemy;

/// Shows that a shot landed: when the enemy on its object accepts a hit, every mesh of the
/// enemy blends toward `flashColor` for `flashTime` seconds and the hit sounds. It only watches
/// the enemy; a reset of the enemy ends a flash under way.
class HitFlash : public Component {
 public:
  /// Finds the enemy and every mesh below it, with the colours they were authored with.
  void Awake() override;
  /// Starts a flash when the enemy was hit since the last frame, and ends one that is over.
  void Update() override;
  /// Gives the meshes their own colours back.
  void OnDisable() override;
  /// True while the meshes show the flash.
  bool Flashing() const { return flashLeft_ > 0; }

  /// Editor fields: flashColor, flashAmount, flashTime, hitAudio.
  static void Reflect(FieldList<HitFlash>& f);

  Color flashColor = Color::White();
  /// How far toward flashColor each mesh goes, 0 to 1.
  float flashAmount = 0.75f;
  /// Seconds (scaled) the flash lasts.
  float flashTime = 0.12f;
  /// Plays the hit's sound, unless the sound manager says sound is off.
  Handle<AudioSource> hitAudio;

 private:
  struct Tinted {
    Handle<MeshRenderer> mesh;
    Color own;
  };
  void SetFlash(bool on);

  Handle<Enemy> enemy_;
  std::vector<Tinted> meshes_;
  bool wasHit_ = false;
  float flashLeft_ = 0;
};

}  // namespace rs
