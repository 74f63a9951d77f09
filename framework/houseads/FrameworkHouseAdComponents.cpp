/*
 * Enters two component types in ComponentRegistry, each under its class name as text.
 */
#include "framework/houseads/FrameworkHouseAdComponents.h"

#include "framework/houseads/HouseAdManager.h"
#include "framework/houseads/HouseAdNative.h"
#include "platform/core/ComponentRegistry.h"

namespace rs {

// Nothing here registers itself at start-up; it takes this call.
void RegisterFrameworkHouseAdComponents() {
  ComponentRegistry::Register<HouseAdManager>("HouseAdManager");
  ComponentRegistry::Register<HouseAdNative>("HouseAdNative");
}

}  // namespace rs
