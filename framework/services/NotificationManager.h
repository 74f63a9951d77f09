#pragma once

#include "platform/core/Component.h"

namespace rs {

/// A placeholder for local notifications: it has no state and does nothing.
class NotificationManager : public Component {};

}  // namespace rs
