#pragma once

// SDL_mixer as the sound pools reach it: its functions, looked up when the audio device is first
// opened, never linked by the native build, so that a start pays nothing for SDL_mixer and the
// synthesiser, codec and sound-server libraries it brings until it opens a device (a headless
// run never does). The browser build links it and takes its functions as they are.

#include <SDL_mixer.h>

#include <string>

namespace rs::detail {

/// SDL_mixer's functions the mixer and the sound pools call.
struct MixerFunctions {
  decltype(&Mix_OpenAudioDevice) openAudioDevice;
  decltype(&Mix_QuerySpec) querySpec;
  decltype(&Mix_CloseAudio) closeAudio;
  decltype(&Mix_AllocateChannels) allocateChannels;
  decltype(&Mix_LoadWAV) loadWav;
  decltype(&Mix_QuickLoad_RAW) quickLoadRaw;
  decltype(&Mix_FreeChunk) freeChunk;
  decltype(&Mix_PlayChannel) playChannel;
  decltype(&Mix_HaltChannel) haltChannel;
  decltype(&Mix_Playing) playing;
  decltype(&Mix_GetChunk) getChunk;
  decltype(&Mix_Volume) volume;
  decltype(&Mix_SetPanning) setPanning;
};

/// SDL_mixer, loaded by the first caller of the process; null, with `error` set, when it cannot
/// be. Safe from any thread (the device opens on a thread of its own).
const MixerFunctions* LoadedMixer(std::string& error);

/// The functions, once LoadedMixer has given them: what holds an open device or a chunk calls
/// them.
const MixerFunctions& Mixer();

}  // namespace rs::detail
