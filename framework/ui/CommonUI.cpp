/*
 * Serves the shared dialogs, the blind and the canvas conversions through static calls on one live
 * root. Awake claims that place and caches the canvas components, so it has to run before the
 * static calls are used. Those calls reach the root through Live, which throws when there is none,
 * and take scene references through Required, which throws when one is unset; ModalShown answers
 * false instead. The position conversions share one probe element: they place it in one coordinate
 * system and read it back in another.
 */
#include "framework/ui/CommonUI.h"

#include <stdexcept>

#include "framework/services/GameManager.h"
#include "framework/services/PublishManager.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/input/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace rs {

namespace {

/// The referenced dialog or object; an unset one is an authoring fault named here.
template <class T>
T& Required(const Handle<T>& handle, const char* field) {
  if (T* target = handle.Get()) return *target;
  throw std::logic_error(std::string("CommonUI: ") + field + " is not set in the scene");
}

// Replaces one occurrence at most; text without the placeholder comes back unchanged.
std::string ReplaceFirst(std::string text, std::string_view what, std::string_view with) {
  if (const size_t at = text.find(what); at != std::string::npos)
    text.replace(at, what.size(), with);
  return text;
}

}  // namespace

void CommonUI::Reflect(FieldList<CommonUI>& f) {
  f.Field("canvasPosReference", &CommonUI::canvasPosReference);
  f.Field("blind", &CommonUI::blind);
  f.Field("logoScreen", &CommonUI::logoScreen);
  f.Field("preloadObjects", &CommonUI::preloadObjects);
  f.Field("cautionScreen", &CommonUI::cautionScreen);
  f.Field("internetCautionScreen", &CommonUI::internetCautionScreen);
  f.Field("rateAppScreen", &CommonUI::rateAppScreen);
  f.Field("exitScreen", &CommonUI::exitScreen);
}

// The operation name goes into the exception text, so the message tells which call came before the
// root existed.
CommonUI& CommonUI::Live(const char* operation) {
  if (CommonUI* root = Instance()) return *root;
  throw std::logic_error(std::string("CommonUI::") + operation +
                         ": no CommonUI has been created in the scene");
}

// Looks up the root first, so a missing root is reported ahead of an unset probe.
RectTransform& CommonUI::Probe(const char* operation) {
  return Required(Live(operation).canvasPosReference, "canvasPosReference");
}

// A null dialog counts as not shown, which lets callers pass unset handles straight in. An active
// dialog under an inactive parent is not shown either.
bool CommonUI::Shown(const Component* dialog) {
  return dialog && dialog->GetGameObject().ActiveInHierarchy();
}

void CommonUI::Awake() {
  // A duplicate stops here, before it caches components or touches the logo, preload objects or
  // blind.
  if (!EngineSingleton<CommonUI>::Claim(*this)) return;
  referenceScaler = GetGameObject().GetComponent<CanvasScaler>();
  rectTrans = RectTransform::Of(GetTransform());
  if (LogoScreen* logo = logoScreen.Get()) logo->GetGameObject().SetActive(true);
  for (const Handle<GameObject>& object : preloadObjects)
    if (object) object->SetActive(true);
  if (GameObject* dim = blind.Get()) dim->SetActive(false);
}

void CommonUI::Start() {
  // A duplicate never showed its preload objects in Awake, so it leaves them alone here too.
  if (Instance() != this) return;
  for (const Handle<GameObject>& object : preloadObjects)
    if (object) object->SetActive(false);
}

CanvasScaler* CommonUI::ReferenceScaler() { return Live("ReferenceScaler").referenceScaler.Get(); }

// With a reference width of 720 on a 1080 x 2340 screen the result is 720 x 2340 / 1080 = 1560.
// Without a scaler the reference width counts as 0, and so does the height.
float CommonUI::CanvasHeight() {
  const CanvasScaler* scaler = ReferenceScaler();
  const float referenceWidth = scaler ? scaler->ReferenceResolution().x : 0.0f;
  return referenceWidth * static_cast<float>(Screen::Height()) /
         static_cast<float>(Screen::Width());
}

Vector2 CommonUI::RectSize() {
  return Required(Live("RectSize").rectTrans, "the canvas rectangle").GetRect().Size();
}

Vector2 CommonUI::Size() {
  return Required(Live("Size").rectTrans, "the canvas rectangle").SizeDelta();
}

void CommonUI::ShowBlind() { Required(Live("ShowBlind").blind, "blind").SetActive(true); }

void CommonUI::HideBlind() { Required(Live("HideBlind").blind, "blind").SetActive(false); }

void CommonUI::ShowCautionScreen(const std::string& head, const std::string& body) {
  Required(Live("ShowCautionScreen").cautionScreen, "cautionScreen")
      .Show(head, body, nullptr, nullptr, false);
}

void CommonUI::ShowAdCautionScreen() {
  CommonUI& root = Live("ShowAdCautionScreen");
  // The root is looked up before this test, so a missing root throws even when the device is
  // offline.
  if (Application::InternetReachability() == NetworkReachability::NotReachable) return;
  Required(root.cautionScreen, "cautionScreen")
      .Show(adCautionHead, adCautionBody, nullptr, nullptr, false);
}

void CommonUI::ShowInternetCautionScreen() {
  // Passing no texts hides the labels assigned to head and body, if there are any, and writes
  // nothing to them.
  Required(Live("ShowInternetCautionScreen").internetCautionScreen, "internetCautionScreen")
      .Show(std::nullopt, std::nullopt, nullptr, nullptr, false);
}

void CommonUI::ShowForceUpdateScreen() {
  Required(Live("ShowForceUpdateScreen").cautionScreen, "cautionScreen")
      .Show(
          forceUpdateHead, forceUpdateBody,
          [] {
            PublishManager::OpenProductPage();
            // The dialog has already hidden itself when this runs, so the call brings it back with
            // the same callback, and each OK press repeats the cycle.
            ShowForceUpdateScreen();
          },
          nullptr, false);
}

void CommonUI::ShowExitScreen() {
  Required(Live("ShowExitScreen").exitScreen, "exitScreen")
      .Show(
          ReplaceFirst(exitHead, "{0}", Application::ProductName()), exitBody,
          [] { GameManager::QuitApplication(); }, nullptr, true);
}

void CommonUI::ShowRateAppScreen(std::function<void()> notNowAction) {
  Required(Live("ShowRateAppScreen").rateAppScreen, "rateAppScreen").Show(std::move(notNowAction));
}

// Uses Instance rather than Live, so it can be asked before a root exists. The exit dialog counts
// as a cover here although the back key chain leaves it out.
bool CommonUI::ModalShown() {
  const CommonUI* root = Instance();
  if (!root || !root->GetGameObject().ActiveInHierarchy()) return false;
  return Shown(root->logoScreen.Get()) || Shown(root->cautionScreen.Get()) ||
         Shown(root->internetCautionScreen.Get()) || Shown(root->rateAppScreen.Get()) ||
         Shown(root->exitScreen.Get());
}

// At most one dialog reacts to a key press, and the no-internet dialog comes first. For both
// caution dialogs the key acts as an OK press, stored callback included; a false result leaves the
// key to the caller.
bool CommonUI::OnClickBackButton() {
  if (CautionScreen* internet = internetCautionScreen.Get(); Shown(internet)) {
    internet->OnClickOkButton();
    return true;
  }
  if (CautionScreen* caution = cautionScreen.Get(); Shown(caution)) {
    caution->OnClickOkButton();
    return true;
  }
  if (RateAppScreen* rate = rateAppScreen.Get(); Shown(rate)) {
    rate->OnClickBackButton();
    return true;
  }
  return false;
}

Vector2 CommonUI::WorldToCanvasPos(Vector3 worldPos) {
  RectTransform& probe = Probe("WorldToCanvasPos");
  CommonUI& root = Live("WorldToCanvasPos");
  // The camera is kept between calls and looked up again once the handle is empty, for example on
  // first use.
  if (!root.mainCamera) root.mainCamera = Camera::Main();
  Camera* camera = root.mainCamera.Get();
  if (!camera) return Vector2(0, 0);
  // The probe takes the screen point as its position, and its anchored position is then the same
  // point in canvas coordinates.
  probe.SetPosition(camera->WorldToScreenPoint(worldPos));
  return probe.AnchoredPosition();
}

Vector2 CommonUI::GetCanvasPosByScreenPos(Vector3 screenPos) {
  RectTransform& probe = Probe("GetCanvasPosByScreenPos");
  probe.SetPosition(screenPos);
  return probe.AnchoredPosition();
}

// The reverse of the conversion above: set the anchored position, read the position. The probe
// stays where it was put, so its place means nothing between calls.
Vector3 CommonUI::CanvasToWorldPos(Vector2 canvasPos) {
  RectTransform& probe = Probe("CanvasToWorldPos");
  probe.SetAnchoredPosition(canvasPos);
  return probe.Position();
}

Vector3 CommonUI::GetScreenPosByCanvasPos(Vector2 canvasPos) { return CanvasToWorldPos(canvasPos); }

Vector2 CommonUI::GetStandardCanvasPos(RectTransform& rect) {
  CommonUI& root = Live("GetStandardCanvasPos");
  RectTransform& probe = Probe("GetStandardCanvasPos");
  Canvas* canvas = rect.GetGameObject().GetComponentInParent<Canvas>();
  // Under the element's own canvas the probe measures in that canvas's coordinates; when no canvas
  // is found it measures from its present parent.
  if (canvas) probe.SetParent(&canvas->GetTransform(), true);
  probe.SetPosition(rect.Position());
  // Read before the probe goes back, because the anchored position depends on the parent.
  const Vector2 position = probe.AnchoredPosition();
  // Later conversions expect the probe under the root's canvas, so it returns there on each call.
  probe.SetParent(root.rectTrans.Get(), true);
  return position;
}

}  // namespace rs
