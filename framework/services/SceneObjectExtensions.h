#pragma once

#include "platform/core/GameObject.h"

namespace rs {

/// Layer helpers for scene objects.
class SceneObjectExtensions {
 public:
  /// Sets `parent`'s layer and, if asked, that of every object below it, inactive ones included.
  static void SetLayer(GameObject& parent, int layer, bool includeChildren = true);
};

}  // namespace rs
