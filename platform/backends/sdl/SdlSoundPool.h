#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundPool.h"

struct Mix_Chunk;

namespace rs::detail {

class SdlMixer;

/// A sound pool on SDL_mixer: each stream is a mixer channel of its own, left and right volume
/// become the channel's volume and balance, and a rate other than 1 plays a resampled copy of the
/// sound (rates are rounded to hundredths and a few copies per sound are kept).
class SdlSoundPool : public SoundPool {
 public:
  /// A pool on the shared mixer device, or null with `error` set when it cannot be opened.
  static std::unique_ptr<SdlSoundPool> Open(int maxStreams, std::string& error);
  /// Makes SoundPool::Create open pools on SDL_mixer for AudioBackend::Sdl.
  static void RegisterOpener();
  /// While the audio device is still opening: pools opened from now on wait for it silently
  /// (they take their sounds, play nothing and report no stream as sounding) instead of opening
  /// it themselves.
  static void WaitForDevice();
  /// The device has opened: every waiting pool takes it and decodes the sounds it was given, and
  /// pools opened from now on take it at once. Sounds played before are not heard.
  static void AttachWaiting(const std::shared_ptr<SdlMixer>& mixer);
  /// The device could not be opened: waiting pools stay silent for good.
  static void GiveUpWaiting();
  /// Stops its channels, frees its sounds and gives the channels back to the mixer.
  ~SdlSoundPool() override;

  /// Always Sdl.
  AudioBackend Backend() const override { return AudioBackend::Sdl; }

 protected:
  bool LoadSound(int soundId, const std::string& path) override;
  void UnloadSound(int soundId) override;
  bool StartStream(int slot, int soundId, float leftVolume, float rightVolume, int loop,
                   float rate) override;
  void SetStreamVolume(int slot, float leftVolume, float rightVolume) override;
  void StopStream(int slot) override;
  bool StreamSounding(int slot) const override;

 private:
  struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const;
  };
  using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;
  struct Resampled {
    int centiRate = 0;
    std::vector<int16_t> samples;  // declared before the chunk, which points into it
    ChunkPtr chunk;
  };
  struct Sound {
    ChunkPtr chunk;
    std::vector<Resampled> resampled;  // oldest first
  };

  SdlSoundPool(int maxStreams, std::shared_ptr<SdlMixer> mixer);
  /// Takes `mixer` and decodes every sound loaded while waiting for it.
  void Attach(std::shared_ptr<SdlMixer> mixer);
  bool DecodeSound(int soundId, const std::string& path);
  Mix_Chunk* ChunkAt(Sound& sound, float rate);
  bool ChunkSounding(const Mix_Chunk* chunk) const;
  void ApplyVolume(int channel, float leftVolume, float rightVolume);

  std::shared_ptr<SdlMixer> mixer_;        // first member: the device outlives the chunks below
  std::vector<int> channels_;              // per stream slot
  std::vector<Sound> sounds_;              // index soundId - 1
  std::vector<std::string> waitingPaths_;  // index soundId - 1, while waiting for the device
};

}  // namespace rs::detail
