#include "platform/core/LibrariesAhead.h"

// The browser build links its libraries: nothing loads in the background there.
#ifndef __EMSCRIPTEN__
#include "platform/core/detail/SharedLibrary.h"
#endif

namespace rs {

void AwaitLibrariesLoadedAhead() {
#ifndef __EMSCRIPTEN__
  detail::LibraryLoader::AwaitLoadsAhead();
#endif
}

}  // namespace rs
