/*
 * Ties each framework UI component type to the string name under which scene files refer to it, by
 * filling the platform's ComponentRegistry. The one function is a flat run of registrations with
 * no branches and no state of its own. It creates no component: the types' own Awake, Start and
 * per-frame methods do their work later, once instances exist. A new component needs its header
 * included here as well as a registration.
 */
#include "framework/ui/FrameworkUiComponents.h"

#include "framework/ui/CautionScreen.h"
#include "framework/ui/CommonUI.h"
#include "framework/ui/FitInParent.h"
#include "framework/ui/GoalFlag.h"
#include "framework/ui/GridCellPositioner.h"
#include "framework/ui/JoystickInputManager.h"
#include "framework/ui/ListIndicator.h"
#include "framework/ui/LogoScreen.h"
#include "framework/ui/RateAppBox.h"
#include "framework/ui/RateAppScreen.h"
#include "framework/ui/RateStar.h"
#include "framework/ui/RectTransformByResolution.h"
#include "framework/ui/ResolutionResolver.h"
#include "framework/ui/SettingsButton.h"
#include "framework/ui/SettingsScreen.h"
#include "framework/ui/SocialScreen.h"
#include "framework/ui/SpriteAtlasManager.h"
#include "framework/ui/UiDemo.h"
#include "framework/ui/Underline.h"
#include "framework/ui/animation/SimpleAnimation.h"
#include "framework/ui/animation/UIAnimation.h"
#include "framework/ui/animation/UIButtonAnimation.h"
#include "framework/ui/animation/UIFadeAnimation.h"
#include "platform/core/ComponentRegistry.h"

namespace rs {

// The quoted name is matched as data, so renaming a C++ class leaves its string to be kept as it
// is, or scenes holding the old name no longer find the type.
void RegisterFrameworkUiComponents() {
  ComponentRegistry::Register<UiDemo>("UiDemo");
  ComponentRegistry::Register<UiDemoScreen>("UiDemoScreen");
  ComponentRegistry::Register<CommonUI>("CommonUI");
  ComponentRegistry::Register<CautionScreen>("CautionScreen");
  ComponentRegistry::Register<LogoScreen>("LogoScreen");
  // The screen reaches its box, and the box its stars, only through handles set in the scene;
  // neither creates the other, so all three types are registered separately.
  ComponentRegistry::Register<RateAppScreen>("RateAppScreen");
  ComponentRegistry::Register<RateAppBox>("RateAppBox");
  ComponentRegistry::Register<RateStar>("RateStar");
  ComponentRegistry::Register<FitInParent>("FitInParent");
  ComponentRegistry::Register<SimpleMoveAnimation>("SimpleMoveAnimation");
  ComponentRegistry::Register<SimpleRotateAnimation>("SimpleRotateAnimation");
  ComponentRegistry::Register<SimpleScaleAnimation>("SimpleScaleAnimation");
  ComponentRegistry::Register<UIMoveAnimation>("UIMoveAnimation");
  ComponentRegistry::Register<UIScaleAnimation>("UIScaleAnimation");
  ComponentRegistry::Register<UIRotateAnimation>("UIRotateAnimation");
  ComponentRegistry::Register<UIAnimationReverser>("UIAnimationReverser");
  ComponentRegistry::Register<UIFadeAnimation>("UIFadeAnimation");
  ComponentRegistry::Register<UIBlinkAnimation>("UIBlinkAnimation");
  ComponentRegistry::Register<UINumberAnimation>("UINumberAnimation");
  ComponentRegistry::Register<UIButtonAnimation>("UIButtonAnimation");
  // Settings and social screens, sprite lookups and small widgets.
  ComponentRegistry::Register<SpriteAtlasManager>("SpriteAtlasManager");
  ComponentRegistry::Register<SettingsScreen>("SettingsScreen");
  ComponentRegistry::Register<SocialScreen>("SocialScreen");
  ComponentRegistry::Register<SettingsButton>("SettingsButton");
  ComponentRegistry::Register<Underline>("Underline");
  // Registering claims nothing: the one-per-scene rule is applied in the joystick's Awake, when an
  // instance is created.
  ComponentRegistry::Register<JoystickInputManager>("JoystickInputManager");
  ComponentRegistry::Register<GoalFlag>("GoalFlag");
  ComponentRegistry::Register<ResolutionResolver>("ResolutionResolver");
  ComponentRegistry::Register<RectTransformByResolution>("RectTransformByResolution");
  // Needs a GridLayoutGroup on the same object, since its LateUpdate throws without one.
  ComponentRegistry::Register<GridCellPositioner>("GridCellPositioner");
  ComponentRegistry::Register<ListIndicator>("ListIndicator");
}

}  // namespace rs
