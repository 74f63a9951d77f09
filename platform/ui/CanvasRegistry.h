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

 private:
  std::vector<Handle<Canvas>> canvases_;
};

}  // namespace rs
