/*
 * Enters VideoPlayer in the component registry under its scene name.
 */
#include "platform/video/VideoComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/video/VideoPlayer.h"

namespace rs {

void RegisterVideoComponents() { ComponentRegistry::Register<VideoPlayer>("VideoPlayer"); }

}  // namespace rs
