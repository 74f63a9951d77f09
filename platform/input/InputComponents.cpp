/*
 * Registers the camera component under the name "Camera" with the component registry.
 */
#include "platform/input/InputComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/input/Camera.h"

namespace rs {

void RegisterInputComponents() { ComponentRegistry::Register<Camera>("Camera"); }

}  // namespace rs
