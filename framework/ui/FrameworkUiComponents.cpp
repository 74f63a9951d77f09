#include "framework/ui/FrameworkUiComponents.h"

#include "framework/ui/UiDemo.h"
#include "platform/core/ComponentRegistry.h"

namespace rs {

void RegisterFrameworkUiComponents() {
  ComponentRegistry::Register<UiDemo>("UiDemo");
  ComponentRegistry::Register<UiDemoScreen>("UiDemoScreen");
}

}  // namespace rs
