#pragma once

#include "platform/core/Component.h"

namespace rs {

/// The contract of every framework screen and dialog: a component on the screen's root object
/// that a container prepares once, shows on request and hands the back key to while it is the
/// topmost visible screen.
class BaseScreen : public Component {
 public:
  /// One-time preparation, called by the container before the screen is first used.
  virtual void Init() = 0;
  /// Makes the screen visible and refreshes it; activating its object is this call's job.
  virtual void Show() = 0;
  /// Reacts to the device's back key while this screen is the topmost visible one.
  virtual void OnClickBackButton() = 0;
};

}  // namespace rs
