/*
 * Fills one table of SDL_mixer function pointers and hands it out. LoadedMixer does the loading
 * once and reports whether it worked; Mixer then returns the same table without checking it. A
 * caller must therefore have had a non-null result from LoadedMixer before it calls through Mixer.
 */
#include "platform/backends/sdl/SdlMixerLibrary.h"

#ifndef __EMSCRIPTEN__
#include "platform/core/detail/SharedLibrary.h"
#endif

namespace rs::detail {

namespace {

// Zero-initialised, so every pointer is null until LoadMixer has run.
MixerFunctions functions{};

#ifndef __EMSCRIPTEN__

// The soname of the major version the headers are of.
static_assert(SDL_MIXER_MAJOR_VERSION == 2, "the soname is SDL_mixer 2's");
constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

bool LoadMixer(std::string& error) {
  const SharedLibrary library = SharedLibrary::Open(kSoname, error);
  if (!library) return false;
  library.Find(functions.openAudioDevice, "Mix_OpenAudioDevice", error);
  library.Find(functions.querySpec, "Mix_QuerySpec", error);
  library.Find(functions.closeAudio, "Mix_CloseAudio", error);
  library.Find(functions.allocateChannels, "Mix_AllocateChannels", error);
  library.Find(functions.loadWav, "Mix_LoadWAV", error);
  library.Find(functions.quickLoadRaw, "Mix_QuickLoad_RAW", error);
  library.Find(functions.freeChunk, "Mix_FreeChunk", error);
  library.Find(functions.playChannel, "Mix_PlayChannel", error);
  library.Find(functions.haltChannel, "Mix_HaltChannel", error);
  library.Find(functions.playing, "Mix_Playing", error);
  library.Find(functions.getChunk, "Mix_GetChunk", error);
  library.Find(functions.volume, "Mix_Volume", error);
  library.Find(functions.setPanning, "Mix_SetPanning", error);
  // All the lookups share one error string, so a single missing function makes the whole load
  // fail. LoadedMixer then gives null, although other entries may be filled in.
  return error.empty();
}

#else

// Linked: the functions are there from the start.
bool LoadMixer(std::string&) {
  functions = {&Mix_OpenAudioDevice, &Mix_QuerySpec,     &Mix_CloseAudio, &Mix_AllocateChannels,
               &Mix_LoadWAV,         &Mix_QuickLoad_RAW, &Mix_FreeChunk,  &Mix_PlayChannel,
               &Mix_HaltChannel,     &Mix_Playing,       &Mix_GetChunk,   &Mix_Volume,
               &Mix_SetPanning};
  return true;
}

#endif

}  // namespace

const MixerFunctions* LoadedMixer(std::string& error) {
#ifndef __EMSCRIPTEN__
  // A function-local static is constructed once even when several threads arrive together, so they
  // share one loader.
  static LibraryLoader loader(&LoadMixer);
  return loader.Loaded(error) ? &functions : nullptr;
#else
  // The table is filled on the first call only; later calls reuse the stored result.
  static const bool loaded = LoadMixer(error);
  return loaded ? &functions : nullptr;
#endif
}

const MixerFunctions& Mixer() { return functions; }

}  // namespace rs::detail
