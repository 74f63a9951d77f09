#include "platform/backends/sdl/SdlMixer.h"

#include <atomic>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/backends/sdl/SdlMixerLibrary.h"

#include "platform/core/StartupLog.h"

namespace rs::detail {

namespace {

// Small buffers keep the delay from play call to sound short, as a phone's effect pool does.
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 512;

std::weak_ptr<SdlMixer>& Shared() {
  static std::weak_ptr<SdlMixer> mixer;
  return mixer;
}

/// The device being opened ahead on its thread, and what opening it gave: the device, or null
/// and the error. An SDL thread, so that SDL lets go of what it kept for the thread when it ends.
struct OpeningAhead {
  SDL_Thread* thread = nullptr;
  /// The thread has ended and nobody took what it gave yet.
  bool done = false;
  /// Set by the thread as it ends, read by the thread that started it.
  std::atomic<bool> finished{false};
  std::shared_ptr<SdlMixer> mixer;
  std::string error;
};

OpeningAhead& Ahead() {
  static OpeningAhead ahead;
  return ahead;
}

/// Waits for the thread opening the device ahead, if one runs; true when one ran and nobody has
/// taken its result yet.
bool JoinAhead() {
  OpeningAhead& ahead = Ahead();
  if (ahead.thread) {
    SDL_WaitThread(ahead.thread, nullptr);
    ahead.thread = nullptr;
    ahead.done = true;
  }
  return ahead.done;
}

}  // namespace

int SdlMixer::OpenOnThread(void*) {
  OpeningAhead& ahead = Ahead();
  ahead.mixer.reset(new SdlMixer());
  if (!ahead.mixer->Open(ahead.error)) ahead.mixer.reset();
  ahead.finished.store(true, std::memory_order_release);
  return 0;
}

std::shared_ptr<SdlMixer> SdlMixer::Acquire(std::string& error) {
  if (auto mixer = Shared().lock()) return mixer;
  std::shared_ptr<SdlMixer> mixer;
  if (JoinAhead()) {
    error = std::move(Ahead().error);
    mixer = std::move(Ahead().mixer);
    Ahead().done = false;
  } else {
    mixer.reset(new SdlMixer());
    if (!mixer->Open(error)) mixer.reset();
  }
  if (mixer) Shared() = mixer;
  return mixer;
}

bool SdlMixer::AwaitOpenedAhead(std::string& error) {
  if (!Shared().expired()) return true;
  if (!JoinAhead()) return true;
  error = Ahead().error;
  return Ahead().mixer != nullptr;
}

bool SdlMixer::OpenedAheadFinished() {
  return !Ahead().thread || Ahead().finished.load(std::memory_order_acquire);
}

void SdlMixer::OpenAhead() {
  if (Ahead().thread || Ahead().done || !Shared().expired()) return;
  Ahead().error.clear();
  Ahead().finished.store(false, std::memory_order_relaxed);
  // Without a thread the first pool opens the device itself, as it would have.
  Ahead().thread = SDL_CreateThread(&SdlMixer::OpenOnThread, "audio open", nullptr);
}

void SdlMixer::DiscardOpenedAhead() {
  if (!JoinAhead()) return;
  Ahead().mixer.reset();
  Ahead().error.clear();
  Ahead().done = false;
}

bool SdlMixer::Open(std::string& error) {
  const StartupLog::Span span("audio device");
  // The library loads here, beside the frames (OpenAhead) or with the first pool.
  if (!LoadedMixer(error)) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  audioInitialised_ = true;
  // The samples are fixed as signed 16-bit so that a rate change can resample them directly.
  if (Mixer().openAudioDevice(kFrequency, AUDIO_S16SYS, 2, kChunkFrames, nullptr,
                              SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
      0) {
    error = Mix_GetError();
    return false;
  }
  deviceOpen_ = true;
  Uint16 format = 0;
  if (Mixer().querySpec(&frequency_, &format, &outputChannels_) == 0 || format != AUDIO_S16SYS) {
    error = "the device's sample format is not 16-bit";
    return false;
  }
  Mixer().allocateChannels(0);  // every channel in use is one a pool reserved
  return true;
}

SdlMixer::~SdlMixer() {
  if (deviceOpen_) {
    Mixer().haltChannel(-1);
    Mixer().closeAudio();
  }
  if (audioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<int> SdlMixer::ReserveChannels(int count) {
  std::vector<int> channels;
  for (size_t i = 0; i < channelInUse_.size() && static_cast<int>(channels.size()) < count; ++i)
    if (!channelInUse_[i]) channels.push_back(static_cast<int>(i));
  while (static_cast<int>(channels.size()) < count) {
    channels.push_back(static_cast<int>(channelInUse_.size()));
    channelInUse_.push_back(false);
  }
  for (int channel : channels) channelInUse_[static_cast<size_t>(channel)] = true;
  if (Mixer().allocateChannels(-1) < static_cast<int>(channelInUse_.size()))
    Mixer().allocateChannels(static_cast<int>(channelInUse_.size()));
  return channels;
}

void SdlMixer::ReturnChannels(const std::vector<int>& channels) {
  for (int channel : channels) {
    Mixer().haltChannel(channel);
    Mixer().setPanning(channel, 255, 255);  // a later owner starts without this one's balance
    Mixer().volume(channel, MIX_MAX_VOLUME);
    channelInUse_[static_cast<size_t>(channel)] = false;
  }
}

}  // namespace rs::detail
