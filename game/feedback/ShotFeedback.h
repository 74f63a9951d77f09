#pragma once

#include "game/feedback/TransformKick.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/render/ParticleSystem.h"

namespace rs {

class Player;

/// The look and sound of the player's shots: on each shot of the player on its object, a
/// muzzle flash at the hand that fired, that hand's gun kicks back, a tracer from the object
/// pool follows the bullet out of that gun's drawn muzzle, and the shot sounds. The bullet
/// itself flies from the player's shoot point as ever: only the look starts at the barrel.
class ShotFeedback : public Component {
 public:
  /// Listens to the player's shots.
  void Awake() override;
  /// Shows and sounds this frame's shots. Done after the frame's steps: the press that starts
  /// a run also fires, and the player's reset in that frame would cut a flash or a sound begun
  /// at once.
  void LateUpdate() override;

  /// Editor fields: flashLeft, flashRight, recoilLeft, recoilRight, muzzleLeft, muzzleRight,
  /// flashParticles, tracer, shotAudio.
  static void Reflect(FieldList<ShotFeedback>& f);

  /// Flash emitters at the muzzles; their own bursts (burstCount) are for when they switch on.
  Handle<ParticleSystem> flashLeft;
  Handle<ParticleSystem> flashRight;
  /// The guns' recoil.
  Handle<TransformKick> recoilLeft;
  Handle<TransformKick> recoilRight;
  /// The ends of the drawn barrels the tracers leave from; unset, a tracer leaves from the
  /// bullet.
  Handle<Transform> muzzleLeft;
  Handle<Transform> muzzleRight;
  /// Particles per flash.
  int flashParticles = 6;
  /// The template of the streak that follows each bullet (carries a Tracer); taken from the
  /// object pool, so a scene without a pool manager draws no tracers.
  Handle<GameObject> tracer;
  /// Plays the shot's sound, unless the sound manager says sound is off.
  Handle<AudioSource> shotAudio;

 private:
  void OnShot(bool rightHand);
  void SpawnTracer(bool rightHand);

  Handle<Player> player_;
  bool firedLeft_ = false;
  bool firedRight_ = false;
};

}  // namespace rs
