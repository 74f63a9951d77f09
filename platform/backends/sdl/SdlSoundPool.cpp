/*
 * Plays short sounds through SDL_mixer, giving each pool its own reserved channels, one for each
 * stream slot. A pool opened while the device is still opening has no mixer: it notes the paths it
 * is asked to load, and AttachWaiting later gives it the device and decodes them. Without a mixer,
 * starting a stream fails and the other stream calls do nothing. Playback at another speed uses a
 * resampled copy, made on demand by ChunkAt and kept with the sound. Sound ids start at 1, so id n
 * lives at index n - 1.
 */
#include "platform/backends/sdl/SdlSoundPool.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/backends/sdl/SdlMixerLibrary.h"

#include "platform/backends/sdl/SdlMixer.h"
#include "platform/core/Log.h"
#include "platform/core/StartupLog.h"

namespace rs::detail {

namespace {

// Bounds the memory a sound takes when it is played at many different rates.
constexpr size_t kMaxResampledPerSound = 8;

// Linear interpolation is plenty for short effects played within an octave of normal speed.
std::vector<int16_t> ResampleS16(const int16_t* in, size_t frames, int channels, float rate) {
  // Faster playback needs fewer frames: 1000 frames give 500 at rate 2 and 2000 at rate 0.5. At
  // least one frame is made.
  const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(frames / rate));
  std::vector<int16_t> out(outFrames * static_cast<size_t>(channels));
  const size_t ch = static_cast<size_t>(channels);
  for (size_t i = 0; i < outFrames; ++i) {
    const double position = i * static_cast<double>(rate);
    // Both neighbours are clamped to the last frame, so the end of the sound is held rather than
    // read past. The subtraction needs at least one input frame, which ChunkAt checks first.
    const size_t a = std::min(static_cast<size_t>(position), frames - 1);
    const size_t b = std::min(a + 1, frames - 1);
    // At rate 1.5, output frame 1 lies at position 1.5, so a is 1, b is 2 and t is 0.5: the mean
    // of the two frames.
    const double t = position - static_cast<double>(a);
    for (size_t c = 0; c < ch; ++c)
      out[i * ch + c] =
          static_cast<int16_t>(std::lround(in[a * ch + c] * (1 - t) + in[b * ch + c] * t));
  }
  return out;
}

/// Pools made while the device opens, waiting for it; every one is on the main thread.
struct Waiting {
  bool active = false;
  // Not owned; a pool destroyed while it waits takes itself off the list.
  std::vector<SdlSoundPool*> pools;
};

Waiting& WaitingPools() {
  static Waiting waiting;
  return waiting;
}

}  // namespace

void SdlSoundPool::ChunkFree::operator()(Mix_Chunk* chunk) const { Mixer().freeChunk(chunk); }

void SdlSoundPool::RegisterOpener() {
  SoundPool::SetSdlOpener([](int maxStreams, std::string& error) -> std::unique_ptr<SoundPool> {
    return Open(maxStreams, error);
  });
}

void SdlSoundPool::WaitForDevice() { WaitingPools().active = true; }

void SdlSoundPool::AttachWaiting(const std::shared_ptr<SdlMixer>& mixer) {
  Waiting& waiting = WaitingPools();
  // Cleared first, so that a pool opened from now on acquires the device itself instead of joining
  // a list nobody will attach again.
  waiting.active = false;
  // The list is emptied before the loop, which then walks its own copy.
  for (SdlSoundPool* pool : std::exchange(waiting.pools, {})) pool->Attach(mixer);
}

// The waiting pools live on without a mixer and stay silent; pools opened afterwards try the
// device themselves.
void SdlSoundPool::GiveUpWaiting() {
  WaitingPools().active = false;
  WaitingPools().pools.clear();
}

std::unique_ptr<SdlSoundPool> SdlSoundPool::Open(int maxStreams, std::string& error) {
  if (WaitingPools().active) {
    std::unique_ptr<SdlSoundPool> pool(new SdlSoundPool(maxStreams, nullptr));
    WaitingPools().pools.push_back(pool.get());
    return pool;
  }
  auto mixer = SdlMixer::Acquire(error);
  if (!mixer) return nullptr;
  return std::unique_ptr<SdlSoundPool>(new SdlSoundPool(maxStreams, std::move(mixer)));
}

// The channel list is built from mixer_, so mixer_ has to be declared before channels_ in the
// class. A waiting pool passes null and reserves its channels in Attach.
SdlSoundPool::SdlSoundPool(int maxStreams, std::shared_ptr<SdlMixer> mixer)
    : SoundPool(maxStreams),
      mixer_(std::move(mixer)),
      channels_(mixer_ ? mixer_->ReserveChannels(MaxStreams()) : std::vector<int>{}) {}

SdlSoundPool::~SdlSoundPool() {
  // Must come before the channels are returned, since another pool may reserve them after that.
  StopAndUnloadAll();
  if (mixer_) {
    mixer_->ReturnChannels(channels_);
    return;
  }
  // Without this, AttachWaiting would call into a destroyed pool. After GiveUpWaiting the list is
  // empty and nothing is removed.
  auto& pools = WaitingPools().pools;
  pools.erase(std::remove(pools.begin(), pools.end(), this), pools.end());
}

void SdlSoundPool::Attach(std::shared_ptr<SdlMixer> mixer) {
  mixer_ = std::move(mixer);
  channels_ = mixer_->ReserveChannels(MaxStreams());
  // Empty entries are ids that were unloaded while waiting or whose file was not found.
  for (size_t i = 0; i < waitingPaths_.size(); ++i)
    if (!waitingPaths_[i].empty()) DecodeSound(static_cast<int>(i) + 1, waitingPaths_[i]);
  waitingPaths_.clear();
}

bool SdlSoundPool::LoadSound(int soundId, const std::string& path) {
  if (mixer_) return DecodeSound(soundId, path);
  // Decoded once the device is open, to its format; until then, taken as a silent pool would.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    Log::Warning("SoundPool: sound file \"" + path + "\" not found");
    return false;
  }
  // Ids have to arrive in rising order, because resizing to a smaller id would drop the entries
  // after it. Skipped ids become empty paths.
  waitingPaths_.resize(static_cast<size_t>(soundId));
  waitingPaths_[static_cast<size_t>(soundId - 1)] = path;
  return true;
}

bool SdlSoundPool::DecodeSound(int soundId, const std::string& path) {
  const StartupLog::Span span("sound", path);
  ChunkPtr chunk(Mixer().loadWav(path.c_str()));
  if (!chunk) {
    Log::Warning("SoundPool: cannot load \"" + path + "\": " + Mix_GetError());
    return false;
  }
  // Grown only after a successful decode, so an id that failed is either beyond the end or an
  // entry with no chunk. StartStream checks for both.
  sounds_.resize(static_cast<size_t>(soundId));
  sounds_[static_cast<size_t>(soundId - 1)].chunk = std::move(chunk);
  return true;
}

void SdlSoundPool::UnloadSound(int soundId) {
  const auto index = static_cast<size_t>(soundId - 1);
  // Clearing the path keeps Attach from decoding a sound that was unloaded before the device
  // opened.
  if (index < waitingPaths_.size()) waitingPaths_[index].clear();
  if (index < sounds_.size()) sounds_[index] = {};
}

bool SdlSoundPool::StartStream(int slot, int soundId, float leftVolume, float rightVolume, int loop,
                               float rate) {
  if (!mixer_) return false;
  // A sound whose file did not decode once the device opened plays nothing.
  if (static_cast<size_t>(soundId) > sounds_.size() ||
      !sounds_[static_cast<size_t>(soundId - 1)].chunk)
    return false;
  Mix_Chunk* chunk = ChunkAt(sounds_[static_cast<size_t>(soundId - 1)], rate);
  const int channel = channels_[static_cast<size_t>(slot)];
  // Set before playing, so that the sound does not begin at the volume of the slot's previous
  // stream.
  ApplyVolume(channel, leftVolume, rightVolume);
  if (Mixer().playChannel(channel, chunk, loop) < 0) {
    Log::Warning(std::string("SoundPool: cannot play a sound: ") + Mix_GetError());
    return false;
  }
  return true;
}

void SdlSoundPool::SetStreamVolume(int slot, float leftVolume, float rightVolume) {
  if (!mixer_) return;
  ApplyVolume(channels_[static_cast<size_t>(slot)], leftVolume, rightVolume);
}

void SdlSoundPool::StopStream(int slot) {
  if (mixer_) Mixer().haltChannel(channels_[static_cast<size_t>(slot)]);
}

bool SdlSoundPool::StreamSounding(int slot) const {
  return mixer_ && Mixer().playing(channels_[static_cast<size_t>(slot)]) != 0;
}

// Gives the chunk to play at this rate: the original, a kept copy, or a new copy. It falls back to
// the original, at normal speed, when a copy cannot be made.
Mix_Chunk* SdlSoundPool::ChunkAt(Sound& sound, float rate) {
  // Rates are compared in hundredths, so close ones share a copy: 1.254 becomes 125, and 1.004
  // becomes 100 and plays the original.
  const int centiRate = static_cast<int>(std::lround(rate * 100));
  if (centiRate == 100) return sound.chunk.get();
  for (auto& r : sound.resampled)
    if (r.centiRate == centiRate) return r.chunk.get();
  if (sound.resampled.size() == kMaxResampledPerSound) {
    // Drop a copy no stream is playing; if all are playing, the oldest (freeing halts it).
    auto unused =
        std::find_if(sound.resampled.begin(), sound.resampled.end(),
                     [this](const Resampled& r) { return !ChunkSounding(r.chunk.get()); });
    // New copies are appended, so the first element is the oldest.
    auto victim = unused != sound.resampled.end() ? unused : sound.resampled.begin();
    victim->chunk.reset();  // before its samples go, while the mixer may still be reading them
    sound.resampled.erase(victim);
  }
  const int outputChannels = mixer_->OutputChannels();
  // The decoded bytes are already in the device's 16-bit format: 17640 bytes in stereo are 17640 /
  // 4 = 4410 frames.
  const size_t frames = sound.chunk->alen / (sizeof(int16_t) * static_cast<size_t>(outputChannels));
  if (frames == 0) return sound.chunk.get();
  Resampled r;
  r.centiRate = centiRate;
  // Uses the rounded rate, so the copy matches the key it is found by.
  r.samples = ResampleS16(reinterpret_cast<const int16_t*>(sound.chunk->abuf), frames,
                          outputChannels, static_cast<float>(centiRate) / 100);
  // SDL_mixer does not copy these samples, so they must outlive the chunk. Moving r into the
  // vector keeps the sample buffer at the same address.
  r.chunk.reset(Mixer().quickLoadRaw(reinterpret_cast<Uint8*>(r.samples.data()),
                                     static_cast<Uint32>(r.samples.size() * sizeof(int16_t))));
  if (!r.chunk) return sound.chunk.get();
  sound.resampled.push_back(std::move(r));
  return sound.resampled.back().chunk.get();
}

// Checks that the channel is playing as well, because SDL_mixer still reports a channel's last
// chunk after it has ended.
bool SdlSoundPool::ChunkSounding(const Mix_Chunk* chunk) const {
  return std::any_of(channels_.begin(), channels_.end(), [chunk](int channel) {
    return Mixer().playing(channel) && Mixer().getChunk(channel) == chunk;
  });
}

void SdlSoundPool::ApplyVolume(int channel, float leftVolume, float rightVolume) {
  // The louder side sets the channel's volume and the balance scales the other side down.
  const float peak = std::max(leftVolume, rightVolume);
  // For left 0.5 and right 0.25 the volume is 64 of 128, with panning 255 on the left and 128 on
  // the right.
  Mixer().volume(channel, static_cast<int>(std::lround(peak * MIX_MAX_VOLUME)));
  // Silence has no balance to work out, and dividing by a zero peak must be avoided.
  if (peak <= 0) {
    Mixer().setPanning(channel, 255, 255);
    return;
  }
  Mixer().setPanning(channel, static_cast<Uint8>(std::lround(leftVolume / peak * 255)),
                     static_cast<Uint8>(std::lround(rightVolume / peak * 255)));
}

}  // namespace rs::detail
