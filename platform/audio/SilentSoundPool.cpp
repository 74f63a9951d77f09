/*
 * Stands in for real audio by working out when each stream would have ended. Loading stores a
 * file's length, starting a stream turns it into an end time, and a stream sounds until the clock
 * passes that time.
 */
#include "platform/audio/SilentSoundPool.h"

#include <filesystem>
#include <system_error>

#include "platform/audio/detail/WavInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rs {

SilentSoundPool::SilentSoundPool(int maxStreams, TimeSource now)
    : SoundPool(maxStreams),
      now_(std::move(now)),
      streamEnds_(static_cast<size_t>(MaxStreams()), 0),
      streamActive_(static_cast<size_t>(MaxStreams()), false) {
  calls_.reserve(kMaxCalls);
}

// Called here because the base destructor could no longer reach this class's overrides.
SilentSoundPool::~SilentSoundPool() { StopAndUnloadAll(); }

bool SilentSoundPool::LoadSound(int soundId, const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    Log::Warning("SoundPool: sound file \"" + path + "\" not found");
    return false;
  }
  const double seconds = detail::WavSeconds(path);
  // Ids count up from 1, so the list grows to put this sound at index soundId - 1.
  soundSeconds_.resize(static_cast<size_t>(soundId), kForever);
  soundSeconds_[static_cast<size_t>(soundId - 1)] = seconds < 0 ? kForever : seconds;
  return true;
}

void SilentSoundPool::UnloadSound(int) {}

bool SilentSoundPool::StartStream(int slot, int soundId, float, float, int loop, float rate) {
  const double seconds = soundSeconds_[static_cast<size_t>(soundId - 1)];
  const size_t s = static_cast<size_t>(slot);
  streamActive_[s] = true;
  // The loop count is the number of repeats after the first pass: a 2 second sound with loop 2 at
  // rate 1 ends 6 seconds from now.
  streamEnds_[s] = seconds == kForever || loop < 0 ? kForever : Now() + seconds * (loop + 1) / rate;
  return true;
}

void SilentSoundPool::StopStream(int slot) { streamActive_[static_cast<size_t>(slot)] = false; }

bool SilentSoundPool::StreamSounding(int slot) const {
  const size_t s = static_cast<size_t>(slot);
  return streamActive_[s] && (streamEnds_[s] == kForever || Now() < streamEnds_[s]);
}

void SilentSoundPool::OnCall(const SoundPoolCall& call) {
  // At the limit the oldest call makes room for the new one.
  if (calls_.size() == kMaxCalls) calls_.erase(calls_.begin());
  calls_.push_back(call);
}

double SilentSoundPool::Now() const {
  if (now_) return now_();
  const Engine* engine = Engine::Current();  // none or ambiguous: time stands still
  return engine ? engine->Time().UnscaledTime() : 0;
}

}  // namespace rs
