#include "framework/ui/LogoScreen.h"

#include "framework/ui/ScreenTrace.h"
#include "platform/core/GameObject.h"
#include "platform/routines/Waits.h"

namespace rs {

void LogoScreen::Reflect(FieldList<LogoScreen>& f) { f.Field("showTime", &LogoScreen::showTime); }

bool LogoScreen::Active() {
  const LogoScreen* logo = Instance();
  return logo && logo->GetGameObject().ActiveInHierarchy();
}

void LogoScreen::Awake() {
  if (!EngineSingleton<LogoScreen>::Claim(*this)) return;
  TraceScreenShown(*this, true);
}

void LogoScreen::Start() {
  if (Instance() == this) StartCoroutine(HideRoutine());
}

Routine LogoScreen::HideRoutine() {
  co_yield WaitForSecondsRealtime(showTime);
  // Switching the object off ends this routine at its next wait, so the listeners still run.
  GetGameObject().SetActive(false);
  TraceScreenShown(*this, false);
  DeactivateAction.Invoke();
}

}  // namespace rs
