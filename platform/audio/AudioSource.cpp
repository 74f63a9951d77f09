/*
 * Plays a component's clip through a private pool with a single stream. Play stops the old stream,
 * creates the pool if needed, gets a sound id from a small cache and keeps the stream id that Stop
 * and SetVolume use later.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace rs {

namespace {

// A source has one stream, so the priority never decides anything.
constexpr int kSourcePriority = 0;

}  // namespace

void AudioSource::Reflect(FieldList<AudioSource>& fields) {
  fields.Field("clip", &AudioSource::clip_);
  fields.Field("loop", &AudioSource::loop_);
  fields.Field("volume", &AudioSource::volume_);
  fields.Field("playOnAwake", &AudioSource::playOnAwake_);
}

void AudioSource::SetClip(AudioClip clip) {
  // Setting the same clip again leaves it playing.
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (IsPlaying()) pool_->SetVolume(streamId_, volume_, volume_);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("AudioSource on \"" + Name() + "\": cannot play while inactive or disabled");
    return;
  }
  // Comes before the checks below, so the old sound ends even when the new one cannot start.
  Stop();
  if (!clip_) return;
  if (!pool_) pool_ = SoundPool::Create(GetEngine(), 1);
  const int soundId = SoundIdOf(clip_.path);
  if (soundId == 0) return;
  // A loop count of -1 repeats without end, 0 plays once.
  streamId_ = pool_->Play(soundId, volume_, volume_, kSourcePriority, loop_ ? -1 : 0, 1);
}

void AudioSource::Stop() {
  if (pool_ && streamId_ != 0) pool_->Stop(streamId_);
  streamId_ = 0;
}

bool AudioSource::IsPlaying() const { return pool_ && pool_->IsPlaying(streamId_); }

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

int AudioSource::SoundIdOf(const std::string& path) {
  auto known = std::find_if(loaded_.begin(), loaded_.end(),
                            [&path](const auto& entry) { return entry.first == path; });
  if (known != loaded_.end()) {
    std::rotate(known, known + 1, loaded_.end());  // now the most recently used
    return loaded_.back().second;
  }
  // The front entry is the one used longest ago. With clips 1 to 8 loaded, playing 1 moves it to
  // the back, and a ninth clip then frees 2. Failed entries hold no sound to unload.
  if (loaded_.size() == kMaxLoadedClips) {
    if (loaded_.front().second != 0) pool_->Unload(loaded_.front().second);
    loaded_.erase(loaded_.begin());
  }
  // A file that failed is remembered too, so that it is not retried (and warned about) per play.
  loaded_.emplace_back(path, pool_->Load(path));
  return loaded_.back().second;
}

}  // namespace rs
