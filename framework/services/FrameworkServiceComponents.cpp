#include "framework/services/FrameworkServiceComponents.h"

#include "framework/services/GameManager.h"
#include "framework/services/NotificationManager.h"
#include "framework/services/SoundManager.h"
#include "platform/core/ComponentRegistry.h"

namespace rs {

void RegisterFrameworkServiceComponents() {
  ComponentRegistry::Register<GameManager>("GameManager");
  ComponentRegistry::Register<SoundManager>("SoundManager");
  ComponentRegistry::Register<NotificationManager>("NotificationManager");
}

}  // namespace rs
