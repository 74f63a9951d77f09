#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundPool.h"
#include "platform/core/Component.h"

namespace rs {

/// Plays one clip at a time on a stream of its own, once or looping, at a volume.
///
/// The clip is loaded through the current audio backend on its first play, and kept loaded for
/// the source's later plays (up to kMaxLoadedClips clips). Disabling the source stops it;
/// enabling it plays its clip again when `playOnAwake` is set.
class AudioSource : public Component {
 public:
  /// How many clips one source keeps loaded; the one used least recently is freed beyond that.
  static constexpr size_t kMaxLoadedClips = 8;

  /// Editor fields: clip, loop false, volume 1, playOnAwake false.
  static void Reflect(FieldList<AudioSource>& fields);

  /// The clip Play plays; unset (false) until authored or set.
  const AudioClip& Clip() const { return clip_; }
  /// Sets the clip; a different clip stops what is playing.
  void SetClip(AudioClip clip);
  /// Whether Play repeats the clip until stopped.
  bool Loop() const { return loop_; }
  /// Whether the next Play repeats the clip until stopped; a playing clip keeps its own setting.
  void SetLoop(bool loop) { loop_ = loop; }
  /// The volume Play uses, 0..1 when set through SetVolume.
  float Volume() const { return volume_; }
  /// Sets the volume (clamped to 0..1), also of the clip playing now.
  void SetVolume(float volume);
  /// Whether the source plays its clip each time it is enabled.
  bool PlayOnAwake() const { return playOnAwake_; }
  /// Takes effect at the next enabling.
  void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

  /// Plays the clip from the start, replacing what was playing. Does nothing without a clip or
  /// when the clip's file cannot be loaded (warned once), and warns when the source is inactive.
  void Play();
  /// Stops the clip; does nothing when none is playing.
  void Stop();
  /// True while the clip is sounding: a one-shot stops being played when it ends.
  bool IsPlaying() const;

  /// The pool this source plays through, null before its first play (for tests and diagnostics).
  const SoundPool* Pool() const { return pool_.get(); }

  /// Plays the clip when `playOnAwake` is set.
  void OnEnable() override;
  /// Stops the clip.
  void OnDisable() override;

 private:
  int SoundIdOf(const std::string& path);

  AudioClip clip_;
  bool loop_ = false;
  float volume_ = 1;
  bool playOnAwake_ = false;

  std::unique_ptr<SoundPool> pool_;
  std::vector<std::pair<std::string, int>>
      loaded_;  // clip path -> sound id (0: failed), newest last
  int streamId_ = 0;
};

}  // namespace rs
