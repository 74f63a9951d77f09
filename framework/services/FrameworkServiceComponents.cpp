/*
 * Registers the framework's service component types with ComponentRegistry, each under the name
 * scene files use for it. RegisterFrameworkServiceComponents is the entry point and calls the
 * local helper for part of the list.
 */
#include "framework/services/FrameworkServiceComponents.h"

#include "framework/services/DataManager.h"
#include "framework/services/DeviceDisplay.h"
#include "framework/services/DeviceManager.h"
#include "framework/services/GameManager.h"
#include "framework/services/IoGameManager.h"
#include "framework/services/NotificationManager.h"
#include "framework/services/SoundManager.h"
#include "platform/core/ComponentRegistry.h"

namespace rs {

namespace {

void RegisterDeviceAndNameComponents() {
  ComponentRegistry::Register<DeviceManager>("DeviceManager");
  ComponentRegistry::Register<DeviceDisplay>("DeviceDisplay");
  ComponentRegistry::Register<IoGameManager>("IoGameManager");
}

}  // namespace

// A new service component needs its own line here or in the helper, and a changed string no longer
// matches scenes that use the old name.
void RegisterFrameworkServiceComponents() {
  ComponentRegistry::Register<GameManager>("GameManager");
  ComponentRegistry::Register<SoundManager>("SoundManager");
  ComponentRegistry::Register<NotificationManager>("NotificationManager");
  RegisterDeviceAndNameComponents();
  ComponentRegistry::Register<DataManager>("DataManager");
}

}  // namespace rs
