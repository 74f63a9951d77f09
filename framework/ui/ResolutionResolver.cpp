/*
 * Copies the record matching the device's screen class and applies it to the object's transform,
 * once per component. Awake gathers the handles that Init works through.
 */
#include "framework/ui/ResolutionResolver.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace rs {

void ResolutionResolver::Reflect(FieldList<ResolutionResolver>& f) {
  f.Field("standard", &ResolutionResolver::standard);
  f.Field("galaxy", &ResolutionResolver::galaxy);
  f.Field("galaxyTab", &ResolutionResolver::galaxyTab);
  f.Field("ipad", &ResolutionResolver::ipad);
}

void ResolutionResolver::Awake() {
  // Both handles must be filled before Init, which spends its single run even when trans is empty.
  trans = &GetTransform();
  rectTrans = RectTransform::Of(GetTransform());
  Init();
}

void ResolutionResolver::Init() {
  if (initialized) return;
  // Set before the class is tested, so a device matching no class is not tried again.
  initialized = true;
  switch (CurrentScreenClass()) {
    case ScreenClass::Standard:
      curResolutionInfo = standard;
      break;
    case ScreenClass::Galaxy:
      curResolutionInfo = galaxy;
      break;
    case ScreenClass::GalaxyTab:
      curResolutionInfo = galaxyTab;
      break;
    case ScreenClass::Ipad:
      curResolutionInfo = ipad;
      break;
    case ScreenClass::None:
      return;
  }
  if (Transform* t = trans.Get()) curResolutionInfo->ApplyTo(*t, rectTrans.Get());
}

}  // namespace rs
