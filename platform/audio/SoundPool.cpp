/*
 * Manages sounds and streams for whichever backend plays them. The public calls check ids, pick
 * slots and clamp values, then hand the work to the backend's virtual methods and report the call
 * through OnCall, even when it had no effect. A sound id is a position in loaded_ plus one, while
 * a stream id is a growing number stored in the slot that plays it. Create picks the backend from
 * the engine's state or the caller's choice and falls back to a silent pool when SDL cannot be
 * opened.
 */
#include "platform/audio/SoundPool.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/audio/SilentSoundPool.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceState.h"

namespace rs {

namespace {

// Which backend an engine's pools use.
struct AudioState {
  // Silent until UseBackend chooses otherwise, so an engine that sets nothing makes no sound.
  AudioBackend backend = AudioBackend::Silent;
};

using AudioService = ServiceState<AudioState>;

// How pools on AudioBackend::Sdl are opened, when a desktop backend is linked.
SoundPool::Opener sdlOpener = nullptr;

float ClampVolume(float volume) {
  if (!(volume > 0)) return 0;  // also NaN
  return std::min(volume, 1.0f);
}

// The range Android's pool accepts; SDL_mixer has no rate of its own, so it is resampled.
float ClampRate(float rate) {
  // std::clamp would let NaN through, since its comparisons with NaN are false.
  if (std::isnan(rate)) return 1;
  return std::clamp(rate, 0.5f, 2.0f);
}

}  // namespace

namespace {

// A pool on `backend`; when SDL_mixer cannot be opened, a silent one, and `fallBack` is called
// so that later pools do not retry.
template <class FallBack>
std::unique_ptr<SoundPool> MakePool(AudioBackend backend, int maxStreams,
                                    SilentSoundPool::TimeSource now, FallBack fallBack) {
  if (maxStreams < 1) {
    Log::Warning("SoundPool: " + std::to_string(maxStreams) + " streams asked for, using 1");
    maxStreams = 1;
  }
  if (backend == AudioBackend::Sdl) {
    std::string error;
    // The opener stays null unless a desktop backend was set through SetSdlOpener; both this case
    // and a failed opening end in the warning below.
    if (!sdlOpener)
      error = "no desktop backend in this program";
    else if (auto pool = sdlOpener(maxStreams, error))
      return pool;
    Log::Warning("SoundPool: SDL_mixer could not be opened (" + error + "); sound is silent");
    fallBack();
  }
  return std::make_unique<SilentSoundPool>(maxStreams, std::move(now));
}

}  // namespace

void SoundPool::SetSdlOpener(Opener opener) { sdlOpener = opener; }

std::unique_ptr<SoundPool> SoundPool::Create(AudioBackend backend, int maxStreams) {
  return MakePool(backend, maxStreams, {}, [] {
    // There may be no engine state to update here, in which case only this pool becomes silent.
    if (AudioState* state = AudioService::For("SoundPool::Create"))
      state->backend = AudioBackend::Silent;
  });
}

std::unique_ptr<SoundPool> SoundPool::Create(Engine& engine, int maxStreams) {
  // Timed by the engine's own clock, whichever engine is running when it is asked.
  const Clock& clock = engine.Time();
  AudioState& state = AudioService::Of(engine);
  // The time source keeps a reference to the engine's clock, so the engine has to outlive the
  // pool. The state reference is used only during this call.
  return MakePool(
      state.backend, maxStreams, [&clock] { return clock.UnscaledTime(); },
      [&state] { state.backend = AudioBackend::Silent; });
}

void SoundPool::UseBackend(AudioBackend backend) {
  if (AudioState* state = AudioService::For("SoundPool::UseBackend")) state->backend = backend;
}

AudioBackend SoundPool::CurrentBackend() {
  const AudioState* state = AudioService::For("SoundPool::CurrentBackend");
  return state ? state->backend : AudioBackend::Silent;
}

// Keeps at least one slot however the pool is constructed; ChooseSlot relies on that to find a
// victim.
SoundPool::SoundPool(int maxStreams) : streams_(static_cast<size_t>(std::max(1, maxStreams))) {}

int SoundPool::Load(std::string_view path) {
  // A failed load adds no entry, so its id is offered again: with two sounds loaded, id 3 is tried
  // until a load succeeds. Unloading only clears a flag, so an id is not given to another sound.
  const int soundId = static_cast<int>(loaded_.size()) + 1;
  const std::string file(path);
  int result = 0;
  if (file.empty()) {
    Log::Warning("SoundPool: cannot load a sound without a file path");
  } else if (LoadSound(soundId, file)) {
    loaded_.push_back(true);
    result = soundId;
  }
  SoundPoolCall call;
  call.kind = SoundPoolCall::Kind::Load;
  call.path = file;
  call.soundId = result;
  OnCall(call);
  return result;
}

bool SoundPool::Unload(int soundId) {
  const bool wasLoaded = IsLoaded(soundId);
  if (wasLoaded) {
    // Streams of the sound are stopped first, so that none still plays it when the backend frees
    // it.
    for (size_t slot = 0; slot < streams_.size(); ++slot)
      if (streams_[slot].id != 0 && streams_[slot].soundId == soundId) {
        StopStream(static_cast<int>(slot));
        streams_[slot] = {};
      }
    UnloadSound(soundId);
    loaded_[static_cast<size_t>(soundId - 1)] = false;
  }
  SoundPoolCall call;
  call.kind = SoundPoolCall::Kind::Unload;
  call.soundId = soundId;
  call.ok = wasLoaded;
  OnCall(call);
  return wasLoaded;
}

int SoundPool::Play(int soundId, float leftVolume, float rightVolume, int priority, int loop,
                    float rate) {
  int streamId = 0;
  if (IsLoaded(soundId)) {
    const int slot = ChooseSlot(priority);
    // The backend gets clamped values, while the call record below keeps the arguments as they
    // were passed.
    if (slot >= 0 && StartStream(slot, soundId, ClampVolume(leftVolume), ClampVolume(rightVolume),
                                 loop < 0 ? -1 : loop, ClampRate(rate))) {
      streamId = NextStreamId();
      // The growing play count marks the start order, by which ChooseSlot finds the oldest of
      // equal streams.
      streams_[static_cast<size_t>(slot)] = {streamId, soundId, priority, ++playCount_};
    }
  }
  SoundPoolCall call;
  call.kind = SoundPoolCall::Kind::Play;
  call.soundId = soundId;
  call.streamId = streamId;
  call.leftVolume = leftVolume;
  call.rightVolume = rightVolume;
  call.priority = priority;
  call.loop = loop;
  call.rate = rate;
  OnCall(call);
  return streamId;
}

void SoundPool::SetVolume(int streamId, float leftVolume, float rightVolume) {
  const int slot = FindSlot(streamId);
  // An unknown or finished stream changes nothing, but the call is still reported.
  if (slot >= 0) SetStreamVolume(slot, ClampVolume(leftVolume), ClampVolume(rightVolume));
  SoundPoolCall call;
  call.kind = SoundPoolCall::Kind::SetVolume;
  call.streamId = streamId;
  call.leftVolume = leftVolume;
  call.rightVolume = rightVolume;
  OnCall(call);
}

void SoundPool::Stop(int streamId) {
  const int slot = FindSlot(streamId);
  if (slot >= 0) {
    StopStream(slot);
    streams_[static_cast<size_t>(slot)] = {};
  }
  SoundPoolCall call;
  call.kind = SoundPoolCall::Kind::Stop;
  call.streamId = streamId;
  OnCall(call);
}

bool SoundPool::IsPlaying(int streamId) const { return FindSlot(streamId) >= 0; }

void SoundPool::Release() {
  StopAndUnloadAll();
  SoundPoolCall call;
  call.kind = SoundPoolCall::Kind::Release;
  OnCall(call);
}

std::vector<int> SoundPool::LoadedSounds() const {
  std::vector<int> ids;
  for (size_t i = 0; i < loaded_.size(); ++i)
    if (loaded_[i]) ids.push_back(static_cast<int>(i) + 1);
  return ids;
}

// Stops the streams before unloading the sounds they use. It relies on the backend's virtual
// methods, so a backend has to call it from its own destructor, while those still exist.
void SoundPool::StopAndUnloadAll() {
  for (size_t slot = 0; slot < streams_.size(); ++slot) {
    if (streams_[slot].id != 0) StopStream(static_cast<int>(slot));
    streams_[slot] = {};
  }
  // LoadedSounds returns a separate list, so clearing flags inside the loop does not disturb it.
  for (int soundId : LoadedSounds()) {
    UnloadSound(soundId);
    loaded_[static_cast<size_t>(soundId - 1)] = false;
  }
}

int SoundPool::FindSlot(int streamId) const {
  if (streamId <= 0) return -1;
  // A one-shot that has ended keeps its id in the slot until the slot is reused, so a match counts
  // only while the backend reports it sounding.
  for (size_t slot = 0; slot < streams_.size(); ++slot)
    if (streams_[slot].id == streamId)
      return StreamSounding(static_cast<int>(slot)) ? static_cast<int>(slot) : -1;
  return -1;
}

// Takes the first free or finished slot, and otherwise the stream with the lowest priority, the
// oldest among equals. With priorities 1, 0, 0 started in that order, a new sound of priority 0
// replaces the second stream.
int SoundPool::ChooseSlot(int priority) {
  int victim = -1;
  for (size_t i = 0; i < streams_.size(); ++i) {
    const int slot = static_cast<int>(i);
    if (streams_[i].id == 0 || !StreamSounding(slot)) return slot;
    const Stream& s = streams_[i];
    const Stream* v = victim < 0 ? nullptr : &streams_[static_cast<size_t>(victim)];
    if (!v || s.priority < v->priority ||
        (s.priority == v->priority && s.startOrder < v->startOrder))
      victim = slot;
  }
  // Only a strictly higher priority holds its slot: an equal one gives way to the newer sound, and
  // -1 makes Play return 0.
  if (streams_[static_cast<size_t>(victim)].priority > priority) return -1;
  StopStream(victim);
  streams_[static_cast<size_t>(victim)] = {};
  return victim;
}

int SoundPool::NextStreamId() {
  // Ids only grow, so an old stream id never names a newer stream; after INT_MAX plays they
  // start over at 1, skipping any id still in use.
  do {
    // Wrapping by hand avoids signed overflow and keeps 0 free to mean no stream.
    lastStreamId_ = lastStreamId_ == INT_MAX ? 1 : lastStreamId_ + 1;
  } while (std::any_of(streams_.begin(), streams_.end(),
                       [this](const Stream& s) { return s.id == lastStreamId_; }));
  return lastStreamId_;
}

bool SoundPool::IsLoaded(int soundId) const {
  // The range checks come first, so an id of 0, a negative one or one never handed out does not
  // index the list.
  return soundId > 0 && static_cast<size_t>(soundId) <= loaded_.size() &&
         loaded_[static_cast<size_t>(soundId - 1)];
}

}  // namespace rs
