/*
 * Plays sounds by SoundType along two separate paths: one-shots go through a pool whose files
 * Start loads into fileIDs, and loops go through an audio source fed from audioClips. The static
 * operations look up the live manager on each call, and Mute decides whether a play request is
 * heard. Delayed starts and stops are routines run on the manager, with one handle for each kind,
 * so a new request of a kind replaces the pending one. Awake must claim the manager before Start,
 * since Start makes the pool for the live manager only.
 */
#include "framework/services/SoundManager.h"

#include <stdexcept>

#include "framework/services/BehaviourExtensions.h"
#include "framework/services/PlayerPrefsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/routines/Waits.h"

namespace rs {

void SoundManager::Reflect(FieldList<SoundManager>& f) {
  f.Field("oneShotAudioSource", &SoundManager::oneShotAudioSource);
  f.Field("loopAudioSource", &SoundManager::loopAudioSource);
  f.Field("audioClips", &SoundManager::audioClips);
  f.Field("audioClipsPaths", &SoundManager::audioClipsPaths);
}

SoundManager* SoundManager::Live() { return Instance(); }

// Used by the two volume setters; the play and stop operations quietly do nothing without a
// manager.
SoundManager& SoundManager::Required(const char* operation) {
  SoundManager* manager = Live();
  if (!manager)
    throw std::logic_error(std::string("SoundManager::") + operation +
                           ": no sound manager has been created in the scene");
  return *manager;
}

bool SoundManager::Valid(SoundType soundType, size_t tableSize, const char* operation) {
  const int index = static_cast<int>(soundType);
  // The sign is tested first because a negative index cast to size_t would become a huge number.
  // The table size is passed in since the two tables differ: fileIDs has a slot for every sound
  // type, while audioClips is as long as the scene made it.
  if (index >= 0 && static_cast<size_t>(index) < tableSize) return true;
  Log::Warning(std::string("SoundManager::") + operation + ": no sound for sound type " +
               std::to_string(index));
  return false;
}

void SoundManager::Awake() {
  if (!EngineSingleton<SoundManager>::Claim(*this)) return;
  initSoundState = PlayerPrefsManager::SoundState();
  startupMute_ = true;
}

void SoundManager::Start() {
  // With no paths authored the pool stays null, and PlayOneShot then returns without a sound or a
  // warning.
  if (Live() != this || audioClipsPaths.empty()) return;
  pool_ = SoundPool::Create(kPoolStreams);
  const std::string folder = Application::DataPath() + "/Sounds/";
  // Runs over the sound types, not the paths: surplus paths are ignored, and with a short list the
  // files before the gap stay loaded while the later ids remain 0.
  for (size_t i = 0; i < fileIDs.size(); ++i) {
    if (i >= audioClipsPaths.size()) {
      // The files are loaded by sound type; a short list leaves the later types unloaded.
      Log::Error("SoundManager: audioClipsPaths has " + std::to_string(audioClipsPaths.size()) +
                 " entries, one per sound type (" + std::to_string(fileIDs.size()) +
                 ") is needed; entry " + std::to_string(i) + " is missing");
      return;
    }
    fileIDs[i] = pool_->Load(folder + audioClipsPaths[i]);
  }
}

void SoundManager::OnDestroy() {
  if (Live() == this) pool_.reset();
}

bool SoundManager::Mute() {
  const SoundManager* manager = Live();
  // Without a manager there is no start-up mute, and the stored switch alone decides.
  return (manager && manager->startupMute_) || !PlayerPrefsManager::SoundState();
}

void SoundManager::RestoreSoundState() {
  if (SoundManager* manager = Live()) manager->startupMute_ = false;
}

void SoundManager::PlayOneShot(SoundType soundType, float volumeScale) {
  SoundManager* manager = Live();
  if (!manager || Mute() || !manager->pool_) return;
  if (!Valid(soundType, manager->fileIDs.size(), "PlayOneShot")) return;
  SoundPool& pool = *manager->pool_;
  // Only the latest stream's id is kept. When one-shots overlap, StopOneShot and SetVolumeOneShot
  // reach the last one started, and the earlier ones play on.
  manager->oneShotSoundId =
      pool.Play(manager->fileIDs[static_cast<size_t>(soundType)], 1, 1, 1, 0, 1);
  // The volume is set on the stream just started, as Play was called with fixed values.
  pool.SetVolume(manager->oneShotSoundId, volumeScale, volumeScale);
}

void SoundManager::PlayLoop(float time, SoundType soundType) {
  SoundManager* manager = Live();
  if (!manager || Mute()) return;
  if (!Valid(soundType, manager->audioClips.size(), "PlayLoop")) return;
  AudioSource* source = manager->loopAudioSource.Get();
  if (!source) {
    Log::Warning("SoundManager::PlayLoop: no loop audio source is set");
    return;
  }
  source->SetClip(manager->audioClips[static_cast<size_t>(soundType)]);
  source->SetLoop(true);
  source->Play();
  // The stop time counts from the latest timed call: PlayLoop(3, a) followed one second later by
  // PlayLoop(5, b) stops 6 seconds after the first call, not 3.
  if (time != 0)
    BehaviourExtensions::RestartCoroutine(*manager, manager->delayStopLoopRoutine,
                                          DelayStopLoopRoutine(time));
}

// Neither the sound switch nor the sound type is checked here; PlayLoop does both when the delay
// is over. With delayTime 2 and loopTime 5 the loop starts after 2 seconds and stops after 7.
void SoundManager::PlayLoop(float delayTime, float loopTime, SoundType soundType) {
  if (SoundManager* manager = Live())
    BehaviourExtensions::RestartCoroutine(*manager, manager->delayPlayLoopCoroutine,
                                          DelayPlayLoopRoutine(delayTime, loopTime, soundType));
}

void SoundManager::DelayPlayOneShot(float delayTime, SoundType soundType) {
  if (SoundManager* manager = Live())
    BehaviourExtensions::RestartCoroutine(*manager, manager->delayPlayOneShotCoroutine,
                                          DelayPlayOneShotRoutine(delayTime, soundType));
}

void SoundManager::StopLoop() {
  SoundManager* manager = Live();
  if (!manager) return;
  // DelayStopLoopRoutine ends here too, so a timed stop also drops a delayed loop start that is
  // still waiting.
  BehaviourExtensions::SafeStopCoroutine(*manager, manager->delayPlayLoopCoroutine);
  if (AudioSource* source = manager->loopAudioSource.Get()) {
    source->SetLoop(false);
    source->Stop();
  }
}

void SoundManager::StopOneShot() {
  SoundManager* manager = Live();
  if (!manager) return;
  BehaviourExtensions::SafeStopCoroutine(*manager, manager->delayPlayOneShotCoroutine);
  if (manager->pool_) manager->pool_->Stop(manager->oneShotSoundId);
}

void SoundManager::Stop() {
  StopLoop();
  StopOneShot();
}

void SoundManager::SetVolumeOneShot(float volumeScale) {
  SoundManager& manager = Required("SetVolumeOneShot");
  if (manager.pool_) manager.pool_->SetVolume(manager.oneShotSoundId, volumeScale, volumeScale);
}

void SoundManager::SetVolumeLoop(float volumeScale) {
  SoundManager& manager = Required("SetVolumeLoop");
  // PlayLoop sets no volume of its own, so this value carries over to later loops, whereas each
  // one-shot sets its volume anew.
  if (AudioSource* source = manager.loopAudioSource.Get()) source->SetVolume(volumeScale);
}

// The three routines take their arguments by value, because they resume long after the caller has
// returned. They hold no manager pointer and go back through the static operations, which look up
// the live manager again.
Routine SoundManager::DelayStopLoopRoutine(float time) {
  co_yield WaitForSecondsRealtime(time);
  StopLoop();
}

Routine SoundManager::DelayPlayLoopRoutine(float delayTime, float loopTime, SoundType soundType) {
  co_yield WaitForSecondsRealtime(delayTime);
  PlayLoop(loopTime, soundType);
}

Routine SoundManager::DelayPlayOneShotRoutine(float delayTime, SoundType soundType) {
  co_yield WaitForSecondsRealtime(delayTime);
  // A delayed one-shot has no volume parameter and plays at the default 0.5.
  PlayOneShot(soundType, defaultVolumeScale);
}

}  // namespace rs
