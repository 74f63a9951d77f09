#pragma once

#include <vector>

#include "platform/core/EngineExtension.h"
#include "platform/core/Object.h"

namespace rs {

class Canvas;

/// The enabled canvases of one engine, in the order they were enabled.
class CanvasRegistry : public EngineExtension {
 public:
  /// Adds a canvas once; adding it again keeps its first place.
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  /// The canvases still alive, in order; destroyed ones are dropped on the way.
  std::vector<Handle<Canvas>>& Canvases();
  /// Room for the root canvases of one update, kept so that updates allocate nothing.
  std::vector<Canvas*>& UpdateScratch() { return updateScratch_; }

 private:
  std::vector<Handle<Canvas>> canvases_;
  std::vector<Canvas*> updateScratch_;
};

}  // namespace rs
