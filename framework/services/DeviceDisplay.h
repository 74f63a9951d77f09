#pragma once

#include "platform/core/Component.h"

namespace rs {

/// The display's scale as games read it from a scene object.
class DeviceDisplay : public Component {
 public:
  /// The display's scale factor: always 1.
  float scaleFactor() const { return 1.0f; }
};

}  // namespace rs
