#include "platform/input/InputComponents.h"

#include "platform/input/Camera.h"
#include "platform/scene/ComponentRegistry.h"

namespace rs {

void RegisterInputComponents() { ComponentRegistry::Register<Camera>("Camera"); }

}  // namespace rs
