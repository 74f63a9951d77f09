#pragma once

// SDL_image as the image decoder and the PNG writer reach it: its functions, looked up when the
// first image is decoded or written (or LoadImageLibraryAhead asks), never linked by the native
// build. The browser build links it and takes its functions as they are.

#include <SDL_image.h>

#include <string>

namespace rs::detail {

/// SDL_image's functions the program calls.
struct ImageFunctions {
  decltype(&IMG_LoadTyped_RW) loadTyped;
  decltype(&IMG_SavePNG) savePng;
};

/// SDL_image, loaded by the first caller of the process (waiting for LoadImageLibraryAhead when
/// it runs); null, with `error` set, when it cannot be. The first failure is also logged, once.
/// Call it from the main thread.
const ImageFunctions* LoadedImageLibrary(std::string& error);

/// Starts loading SDL_image on a thread of its own, for a program that decodes images soon.
void LoadImageLibraryAhead();

}  // namespace rs::detail
