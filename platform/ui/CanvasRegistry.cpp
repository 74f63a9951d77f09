/*
 * Keeps the enabled canvases as a list of handles, searched one by one when adding or removing and
 * cleared of dead entries when read.
 */
#include "platform/ui/CanvasRegistry.h"

#include <algorithm>

#include "platform/ui/Canvas.h"

namespace rs {

void CanvasRegistry::Add(Canvas& canvas) {
  for (auto& c : canvases_)
    if (c.Get() == &canvas) return;
  canvases_.emplace_back(&canvas);
}

void CanvasRegistry::Remove(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Handle<Canvas>& c) { return c.Get() == &canvas; });
}

std::vector<Handle<Canvas>>& CanvasRegistry::Canvases() {
  std::erase_if(canvases_, [](const Handle<Canvas>& c) { return !c; });
  return canvases_;
}

}  // namespace rs
