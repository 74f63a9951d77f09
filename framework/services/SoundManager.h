#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/services/EngineSingleton.h"
#include "framework/services/SoundType.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundPool.h"
#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

namespace rs {

/// Plays the app's short sounds through a low-latency sound pool and one looping sound through
/// an audio source, by SoundType, honouring the user's sound switch ("SoundState").
///
/// From its creation until the logo screen ends (RestoreSoundState) the manager is silent and
/// Mute reads true, whatever the switch holds. That mute is kept in memory only: the stored
/// switch is never written, so an app closed during the logo keeps the user's choice.
/// One manager per run; every operation is static and works on it.
class SoundManager : public Component {
 public:
  /// The volume of a one-shot unless one is given.
  static constexpr float defaultVolumeScale = 0.5f;
  /// The number of streams the one-shot pool plays at once.
  static constexpr int kPoolStreams = 6;

  /// The live manager, or null.
  static SoundManager* Instance() { return EngineSingleton<SoundManager>::Get(); }

  /// True when sound is off: during the start-up mute, or when "SoundState" does not read as on.
  static bool Mute();
  /// Ends the start-up mute, so the stored switch rules again; called when the logo ends.
  static void RestoreSoundState();

  /// Plays the sound's pool file once at `volumeScale` on both channels, when a manager exists,
  /// sound is on and a pool was made. Several one-shots may overlap.
  static void PlayOneShot(SoundType soundType, float volumeScale = defaultVolumeScale);
  /// Loops the sound's clip on the loop source from the start (replacing a loop playing); when
  /// `time` is not 0 the loop stops after `time` real seconds, and a later call replaces that
  /// pending stop. Silent while sound is off.
  static void PlayLoop(float time, SoundType soundType);
  /// After `delayTime` real seconds, PlayLoop(loopTime, soundType); a second call replaces a
  /// pending one.
  static void PlayLoop(float delayTime, float loopTime, SoundType soundType);
  /// After `delayTime` real seconds, PlayOneShot(soundType); a second call replaces a pending
  /// one. The switch is read when the time comes.
  static void DelayPlayOneShot(float delayTime, SoundType soundType);
  /// Cancels a pending delayed loop start and stops the loop (a pending delayed stop stays).
  static void StopLoop();
  /// Cancels a pending delayed one-shot and stops the last one-shot's stream.
  static void StopOneShot();
  /// StopLoop, then StopOneShot.
  static void Stop();
  /// Sets the last one-shot's volume on both channels; throws std::logic_error without a manager.
  static void SetVolumeOneShot(float volumeScale);
  /// Sets the loop source's volume; throws std::logic_error without a manager.
  static void SetVolumeLoop(float volumeScale);

  /// The one-shot pool, null until the first run made one (for tests and diagnostics).
  const SoundPool* Pool() const { return pool_.get(); }
  /// The stored switch as it was when the manager was created.
  bool InitSoundState() const { return initSoundState; }
  /// The pool's id of each loaded file by SoundType (0: not loaded).
  const std::array<int, static_cast<size_t>(SoundType::Count)>& FileIds() const { return fileIDs; }

  /// Claims the manager's place (a duplicate switches its object off), remembers the stored
  /// switch and starts the start-up mute.
  void Awake() override;
  /// Makes the pool and loads the six files named by audioClipsPaths, when any are authored.
  void Start() override;
  /// Frees the pool when the live manager goes.
  void OnDestroy() override;

  /// Editor fields: oneShotAudioSource, loopAudioSource, audioClips, audioClipsPaths.
  static void Reflect(FieldList<SoundManager>& f);

  /// The audio source on the child "OneShotAudio"; nothing plays through it.
  Handle<AudioSource> oneShotAudioSource;
  /// The audio source on the child "LoopAudio", which plays the loop.
  Handle<AudioSource> loopAudioSource;
  /// The loop's clip for each SoundType.
  std::vector<AudioClip> audioClips;
  /// The one-shot file for each SoundType, below the packaged data folder's "Sounds" folder.
  std::vector<std::string> audioClipsPaths;

 private:
  static SoundManager* Live();
  static SoundManager& Required(const char* operation);
  static bool Valid(SoundType soundType, size_t tableSize, const char* operation);
  static Routine DelayStopLoopRoutine(float time);
  static Routine DelayPlayLoopRoutine(float delayTime, float loopTime, SoundType soundType);
  static Routine DelayPlayOneShotRoutine(float delayTime, SoundType soundType);

  bool initSoundState = true;
  bool startupMute_ = false;
  std::array<int, static_cast<size_t>(SoundType::Count)> fileIDs{};
  int oneShotSoundId = 0;
  RoutineHandle delayStopLoopRoutine;
  RoutineHandle delayPlayOneShotCoroutine;
  RoutineHandle delayPlayLoopCoroutine;
  std::unique_ptr<SoundPool> pool_;
};

}  // namespace rs
