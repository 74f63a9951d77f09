/*
 * Fills one process-wide table of SDL_image functions and hands out a pointer to it. The native
 * build looks them up in a shared library through a single loader, which both the blocking and the
 * early load go through; the browser build assigns the linked functions.
 */
#include "platform/ui/detail/ImageLibrary.h"

#include <utility>

#include "platform/core/Log.h"

#ifndef __EMSCRIPTEN__
#include "platform/core/detail/SharedLibrary.h"
#endif

namespace rs::detail {

namespace {

ImageFunctions functions{};

#ifndef __EMSCRIPTEN__

// The soname of the major version the headers are of.
static_assert(SDL_IMAGE_MAJOR_VERSION == 2, "the soname is SDL_image 2's");
constexpr const char* kSoname = "libSDL2_image-2.0.so.0";

bool LoadImageFunctions(std::string& error) {
  const SharedLibrary library = SharedLibrary::Open(kSoname, error);
  if (!library) return false;
  library.Find(functions.loadTyped, "IMG_LoadTyped_RW", error);
  library.Find(functions.savePng, "IMG_SavePNG", error);
  // Success is judged by the error text alone, so it has to be empty on entry and one missing
  // function fails the load.
  return error.empty();
}

LibraryLoader& Loader() {
  static LibraryLoader loader(&LoadImageFunctions);
  return loader;
}

bool Load(std::string& error) { return Loader().Loaded(error); }

#else

// Linked: the functions are there from the start.
bool Load(std::string&) {
  functions = {&IMG_LoadTyped_RW, &IMG_SavePNG};
  return true;
}

#endif

}  // namespace

const ImageFunctions* LoadedImageLibrary(std::string& error) {
  if (Load(error)) return &functions;
  static bool reported = false;
  // The exchange sets the flag while testing it, so later failures return null without logging.
  if (!std::exchange(reported, true)) Log::Error(error + "; no image is decoded or written");
  return nullptr;
}

void LoadImageLibraryAhead() {
#ifndef __EMSCRIPTEN__
  Loader().LoadAhead();
#endif
}

}  // namespace rs::detail
